#include "app/prove_command.h"

#include <chrono>
#include <sstream>
#include <string_view>

#include "app/race.h"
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
std::optional<Structure> read_structure(const std::string& text, std::size_t max_depth) {
  if (text.find('\n') != std::string::npos) return std::nullopt;
  std::istringstream in{text + "\n"};
  Lexer::Reader reader(Lexer::lines_of(in));
  try {
    return sort_structure(Parser::parse_line(reader, max_depth));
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

// The text with its control bytes shown as \xHH, so that echoing it cannot act on the terminal.
std::string shown(const std::string& text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::chrono::steady_clock::time_point deadline_after(double seconds) {
  auto span = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  return std::chrono::steady_clock::now() + span;
}

}  // namespace

int run_prove(const Prove_options& options, std::istream& in, std::ostream& out, std::ostream& notes,
              const std::filesystem::path& folder) {
  Console io(in, out);
  Console aside(in, notes);  // what would disturb a replayable or one-line-per-structure output
  Console& confirm = options.answers || options.brief ? aside : io;
  Export_target exports{folder, 1};
  Race race(read_structure);
  bool bad_input = false, refuted = false, unknown = false;
  auto verdict = [&](std::string_view word, const std::string& text) {
    io.write(word);
    io.write(options.brief ? "\t" + text + "\n" : std::string("\n"));
  };
  auto decide = [&](const std::string& text) {
    std::optional<Structure> typed = read_structure(text, options.max_depth);
    if (!typed) {
      io.write((options.brief ? "syntax error\t" : "syntax error: ") + shown(text) + "\n");
      bad_input = true;
      return;
    }
    // One line per structure and nothing to export: the verdict is all that is needed, not the derivation.
    bool with_moves = !options.brief || options.latex;
    Search_result found = race.run(*typed, deadline_after(options.timeout_seconds), with_moves, options.answers);
    if (found.verdict == Verdict::Derivable) {
      verdict("derivable", text);
      History history = history_of(*typed, found.moves);
      if (options.answers)
        write_answers(io, text, found.moves);
      else if (!options.brief)
        print_derivation(io, history);
      if (options.latex) export_latex(confirm, history, exports);
    } else if (found.verdict == Verdict::Unknown) {
      verdict("unknown", text);
      unknown = true;
    } else {
      verdict("not derivable", text);
      refuted = true;
      if (!options.brief) {
        if (std::optional<std::string> why = why_not_derivable(*typed, deadline_after(options.timeout_seconds)))
          io.write(*why + "\n");
        // The flat form has the same atoms and measure: worth a search only when those hold.
        if (balanced(*typed) && twice_measure(*typed) == 2) {
          Structure flat = canonical_form(*typed);
          if (!structural_equal(flat, *typed) &&
              race.run(flat, deadline_after(options.timeout_seconds), false, false).verdict == Verdict::Derivable) {
            std::string form = Types::to_console(flat);
            io.write("its flat form is derivable: " + form.substr(0, form.find_last_not_of(' ') + 1) + "\n");
          }
        }
      }
    }
    io.flush();
    try {
      aside.flush();
    } catch (const Output_failed&) {  // a lost confirmation does not stop the verdicts
    }
  };
  try {
    if (!options.texts.empty()) {
      for (const std::string& text : options.texts) decide(text);
    } else {
      while (std::optional<Lexer::Line> line = io.next_line(true))
        if (line->text.find_first_not_of(" \t") != std::string::npos) decide(line->text);
    }
  } catch (const Output_failed&) {
    return 1;
  }
  return bad_input ? 2 : refuted ? 1 : unknown ? 3 : 0;
}

}  // namespace Prove
