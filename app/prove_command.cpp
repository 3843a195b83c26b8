#include "app/prove_command.h"

#include <chrono>
#include <sstream>
#include <string_view>

#include "app/race.h"
#include "dialogue/derivation.h"
#include "dialogue/export.h"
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

// The length of the well-formed UTF-8 sequence at text[i] that is not a control character (C1,
// U+0080 to U+009F, which a terminal may act on as it does on ESC), or 0.
std::size_t printable_sequence(const std::string& text, std::size_t i) {
  auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
  unsigned char c = byte(i);
  std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
  if (length == 0) return 0;
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char low = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80, high = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
  if (c == 0xc2 && byte(i + 1) <= 0x9f) return 0;  // C1
  return length;
}

// The text with its control bytes, and bytes that are not well-formed UTF-8, shown as \xHH, so that
// echoing it cannot act on the terminal.
std::string shown(const std::string& text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
    } else if (std::size_t length = c >= 0x80 ? printable_sequence(text, i) : 0) {
      out.append(text, i, length);
      i += length;
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++i;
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
  Export_target exports{folder, 1, options.latex, options.svg};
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
    bool with_moves = !options.brief || options.latex || options.svg;
    Search_result found = race.run(*typed, deadline_after(options.timeout_seconds), with_moves, options.answers);
    if (found.verdict == Verdict::Derivable) {
      verdict("derivable", text);
      History history = history_of(*typed, found.moves);
      if (options.answers)
        write_answers(io, text, found.moves);
      else if (!options.brief)
        print_derivation(io, history);
      if (options.latex || options.svg) export_proof(confirm, history, exports);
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
