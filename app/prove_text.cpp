#include "app/prove_text.h"

#include "app/prove_net.h"
#include "dialogue/derivation.h"
#include "lexer/lexer.h"
#include "types/console.h"

namespace Prove {

namespace {

// What the line was given as: the line itself, or the problem file it was read from.
std::string given(const Prove_outcome& o) { return shown(o.problem ? *o.file : o.input); }

std::string syntax_error_line(const Prove_outcome& o) {
  std::string at = o.problem ? "line " + std::to_string(o.line) + ", " : std::string();
  return "syntax error at " + at + where_it_went_wrong(o.reading) + ": " + given(o);
}

// "status Theorem: the verdict agrees", for a problem whose file states one.
std::optional<std::string> status_line(const Prove_outcome& o) {
  if (!o.problem || o.problem->status == Parser::Status::Not_stated) return std::nullopt;
  Agreement a = agreement(o);
  return "status " + status_word(o.problem->status) + ": " +
         (a == Agreement::Agrees      ? "the verdict agrees"
          : a == Agreement::Disagrees ? "the verdict disagrees"
                                      : "no verdict to compare");
}

}  // namespace

std::string shown(const std::string& text) { return Lexer::escaped(text); }

// The default output: the verdict, then the derivation or the reason.
void write_text(Console& io, const Prove_outcome& o, const Net* net) {
  if (!o.reading.structure) {
    io.write(syntax_error_line(o) + "\n");
    return;
  }
  if (o.problem) io.write("problem: " + given(o) + ", conjecture " + shown(o.problem->conjecture) + "\n");
  if (o.reading.formula) io.write("structure: " + Types::to_console_line(*o.reading.structure) + "\n");
  io.write(verdict_word(o) + "\n");
  if (o.reason) io.write(*o.reason + "\n");
  if (std::optional<std::string> status = status_line(o)) io.write(*status + "\n");
  if (std::optional<std::string> note = flat_note(o)) io.write(*note + "\n");
  if (derivation_built(o)) print_derivation(io, o.history);
  if (net) io.write(net_line(o, *net) + "\n");
}

void write_brief(Console& io, const Prove_outcome& o) { io.write(verdict_word(o) + "\t" + given(o) + "\n"); }

// Only the lines to type go to the output; what else there is to say goes aside.
void write_answers(Console& io, Console& aside, const Prove_outcome& o) {
  if (derivation_built(o)) {
    for (const std::string& line : answer_lines(o)) io.write(line + "\n");
    if (std::optional<std::string> note = flat_note(o)) aside.write(*note + "\n");
    return;
  }
  aside.write((o.reading.structure ? verdict_word(o) + "\t" + given(o) : syntax_error_line(o)) + "\n");
  if (o.reading.structure && o.verdict != Verdict::Not_derivable && o.reason) aside.write(*o.reason + "\n");
}


// Where a line came from, as the export confirmations name it.
std::string origin_of(const Prove_outcome& o) {
  if (!o.file) return "argument " + std::to_string(o.line);
  return "line " + std::to_string(o.line) + " of " + (*o.file == "-" ? std::string("the standard input") : shown(*o.file));
}

}  // namespace Prove
