#include "app/prove_command.h"

#include <chrono>
#include <sstream>

#include "dialogue/derivation.h"
#include "dialogue/latex.h"
#include "dialogue/streams.h"
#include "parser/parser.h"
#include "rules/atoms.h"
#include "rules/canonical.h"
#include "rules/history.h"
#include "search/search.h"
#include "search/sequent.h"
#include "types/console.h"

namespace Prove {

namespace {

// The structure a whole text denotes, or nothing when it is not exactly one structure.
std::optional<Structure> read_structure(const std::string& text) {
  if (text.find('\n') != std::string::npos) return std::nullopt;
  std::istringstream in{text + "\n"};
  Lexer::Reader reader(Lexer::lines_of(in));
  try {
    return sort_structure(Parser::parse_line(reader));
  } catch (const std::exception&) {  // Parse_error, Failure, or Eof on an unclosed bracket
    return std::nullopt;
  }
}

History history_of(const Structure& typed, const std::vector<Move>& moves) {
  History history;
  start_history(history, typed);
  for (const Move& m : moves)
    if (const Rule* rule = menu[m.menu_choice].rule) record_step(history, std::string(rule->label), m.result);
  return history;
}

void write_answers(Console& io, const std::string& text, const std::vector<Move>& moves) {
  io.write(text + "\n");
  for (const Move& m : moves) {
    io.write(std::to_string(m.menu_choice) + "\n");
    if (m.offered > 1) io.write(std::to_string(m.number) + "\n");
  }
  io.write("n\n");
}

std::chrono::steady_clock::time_point deadline_after(double seconds) {
  auto span = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  return std::chrono::steady_clock::now() + span;
}

}  // namespace

int run_prove(const Prove_options& options, std::istream& in, std::ostream& out, const std::filesystem::path& folder) {
  Console io(in, out);
  Export_target exports{folder, 1};
  bool bad_input = false, refuted = false, unknown = false;
  auto decide = [&](const std::string& text) {
    std::optional<Structure> typed = read_structure(text);
    if (!typed) {
      io.write("syntax error: " + text + "\n");
      bad_input = true;
      return;
    }
    Search_result found = search(*typed, deadline_after(options.timeout_seconds));
    if (found.verdict == Verdict::Derivable) {
      io.write("derivable\n");
      History history = history_of(*typed, found.moves);
      if (options.answers)
        write_answers(io, text, found.moves);
      else
        print_derivation(io, history);
      if (options.latex) export_latex(io, history, exports);
    } else if (found.verdict == Verdict::Unknown) {
      io.write("unknown\n");
      unknown = true;
    } else {
      io.write("not derivable\n");
      refuted = true;
      std::optional<std::string> why = why_not_derivable(*typed, deadline_after(options.timeout_seconds));
      if (why) io.write(*why + "\n");
      // The flat form has the same atoms and measure: worth a search only when those hold.
      if (balanced(*typed) && twice_measure(*typed) == 2) {
        Structure flat = canonical_form(*typed);
        if (!structural_equal(flat, *typed) && verdict_of(flat, deadline_after(options.timeout_seconds)) == Verdict::Derivable) {
          io.write("its flat form is derivable: ");
          io.write(flat);
          io.write("\n");
        }
      }
    }
    io.flush();
  };
  if (!options.texts.empty()) {
    for (const std::string& text : options.texts) decide(text);
  } else {
    while (std::optional<Lexer::Line> line = io.next_line(true))
      if (line->text.find_first_not_of(" \t") != std::string::npos) decide(line->text);
  }
  return bad_input ? 2 : refuted ? 1 : unknown ? 3 : 0;
}

}  // namespace Prove
