#include "app/prove_command.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "app/prove_json.h"
#include "app/prove_outcome.h"
#include "app/race.h"
#include "dialogue/derivation.h"
#include "dialogue/export.h"
#include "dialogue/reading.h"
#include "dialogue/streams.h"
#include "lexer/lexer.h"
#include "rules/history.h"
#include "search/search.h"
#include "types/console.h"

namespace Prove {

namespace {

using Clock = std::chrono::steady_clock;

// The text with its control bytes, and bytes that are not well-formed UTF-8, shown as \xHH, so that
// echoing it cannot act on the terminal.
std::string shown(const std::string& text) { return Lexer::escaped(text); }

std::string syntax_error_line(const Prove_outcome& o) {
  return "syntax error at " + where_it_went_wrong(o.reading) + ": " + shown(o.input);
}

// The default output: the verdict, then the derivation or the reason.
void write_text(Console& io, const Prove_outcome& o) {
  if (!o.reading.structure) {
    io.write(syntax_error_line(o) + "\n");
    return;
  }
  if (o.reading.formula) io.write("structure: " + Types::to_console_line(*o.reading.structure) + "\n");
  io.write(verdict_word(o) + "\n");
  if (o.reason) io.write(*o.reason + "\n");
  if (std::optional<std::string> note = flat_note(o)) io.write(*note + "\n");
  if (o.verdict == Verdict::Derivable) print_derivation(io, o.history);
}

void write_brief(Console& io, const Prove_outcome& o) { io.write(verdict_word(o) + "\t" + shown(o.input) + "\n"); }

// Only the lines to type go to the output; what else there is to say goes aside.
void write_answers(Console& io, Console& aside, const Prove_outcome& o) {
  if (o.verdict == Verdict::Derivable) {
    for (const std::string& line : answer_lines(o)) io.write(line + "\n");
    if (std::optional<std::string> note = flat_note(o)) aside.write(*note + "\n");
    return;
  }
  aside.write((o.reading.structure ? verdict_word(o) + "\t" + shown(o.input) : syntax_error_line(o)) + "\n");
  if (o.reading.structure && o.verdict == Verdict::Unknown && o.reason) aside.write(*o.reason + "\n");
}

bool is_comment_or_blank(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

}  // namespace

std::string options_table(const Options& options) {
  std::string table;
  for (const Option_row& row : option_rows) {
    std::string name(row.name), value = std::to_string(*options.get(row.name));
    name.resize(std::max<std::size_t>(name.size() + 1, 27), ' ');
    value.resize(std::max<std::size_t>(value.size() + 1, 11), ' ');
    table += name + value + std::to_string(row.low) + ".." + std::to_string(row.high) + "  " + std::string(row.usage) + "\n";
  }
  return table;
}

int run_prove(const Prove_options& options, std::istream& in, std::ostream& out, std::ostream& notes,
              const std::filesystem::path& folder) {
  Console io(in, out);
  Console aside(in, notes);  // what would disturb a replayable, one-line-per-structure or JSON output
  Console& confirm = options.answers || options.brief || options.json ? aside : io;
  Export_target exports{folder, 1, options.latex, options.svg};
  Race race(options.search);
  Want want = options.answers || options.json                  ? Want::Numbered_moves
              : !options.brief || options.latex || options.svg ? Want::Moves
                                                               : Want::Verdict;
  Decide_options how{.timeout_seconds = options.timeout_seconds,
                     .max_depth = options.max_depth,
                     .as_typed = options.as_typed,
                     .want = want,
                     .explain = !options.brief,
                     .search = options.search};
  auto search = [&](const Structure& s, const Search_request& request) { return race.run(s, request); };
  bool bad_input = false, refuted = false, unknown = false;
  auto decide = [&](const std::string& text) {
    Prove_outcome o = decide_line(text, how, search);
    bad_input |= !o.reading.structure;
    refuted |= o.reading.structure && o.verdict == Verdict::Not_derivable;
    unknown |= o.reading.structure && o.verdict == Verdict::Unknown;
    if (options.json)
      io.write(json_line(o) + "\n");
    else if (options.answers)
      write_answers(io, aside, o);
    else if (options.brief)
      write_brief(io, o);
    else
      write_text(io, o);
    if ((options.latex || options.svg) && o.verdict == Verdict::Derivable && o.reading.structure)
      export_proof(confirm, o.history, exports);
    io.flush();
    try {
      aside.flush();
    } catch (const Output_failed&) {  // a lost confirmation does not stop the verdicts
    }
  };  // the searches' memory is freed here, after the verdict is out
  try {
    if (!options.texts.empty()) {
      for (const std::string& text : options.texts) decide(text);
    } else {
      while (std::optional<Lexer::Line> line = io.next_line(true))
        if (!is_comment_or_blank(line->text)) {
          if (options.on_line) options.on_line();
          decide(line->text);
        }
    }
  } catch (const Output_failed&) {
    return 1;
  }
  return bad_input ? 2 : refuted ? 1 : unknown ? 3 : 0;
}

}  // namespace Prove
