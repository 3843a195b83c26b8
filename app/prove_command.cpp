#include "app/prove_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>
#include <string_view>

#include "app/prove_json.h"
#include "app/prove_text.h"
#include "app/prove_net.h"
#include "app/prove_outcome.h"
#include "app/race.h"
#include "dialogue/derivation.h"
#include "dialogue/export.h"
#include "dialogue/reading.h"
#include "dialogue/streams.h"
#include "lexer/lexer.h"
#include "rules/history.h"
#include "search/formulas.h"
#include "search/search.h"
#include "types/console.h"

namespace Prove {

namespace {

bool is_comment_or_blank(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#' || line[first] == '%';
}

// The lines of one run, decided one by one in the order given, each written out as soon as it is
// decided; what the exit status needs is kept on the way.
class Batch {
 public:
  Batch(const Prove_options& options, std::istream& in, std::ostream& out, std::ostream& notes,
        const std::filesystem::path& folder)
      : m_options(options),
        m_io(in, out),
        m_aside(in, notes),
        m_exports{.folder = folder,
                  .latex = options.latex,
                  .svg = options.svg,
                  .latex_style = options.latex_style,
                  .net_svg = options.net_svg,
                  .most_bytes = formula_memory(options.search)},
        m_race(options.search, options.max_depth),
        m_how{.timeout_seconds = options.timeout_seconds,
              .max_depth = options.max_depth,
              .as_typed = options.as_typed,
              .want = options.answers || options.json                  ? Want::Numbered_moves
                      : !options.brief || options.exports() || options.net ? Want::Moves
                                                                           : Want::Verdict,
              .explain = !options.brief,
              .search = options.search} {}

  void run();
  int status() const { return m_unwritten ? 4 : m_bad_input ? 2 : m_refuted ? 1 : m_unknown ? 3 : 0; }

 private:
  void read_lines(const Lexer::Line_source& next, const std::string& file, bool at_input);
  void read_file(const std::string& name);
  void read_problem(const std::string& text, const std::string& file);
  void decide(const std::string& text, const std::optional<std::string>& file, std::size_t line,
              std::optional<Problem_source> problem = std::nullopt);
  void tally(const Prove_outcome& o);
  void write(const Prove_outcome& o);
  Console& confirm() { return m_options.answers || m_options.brief || m_options.json ? m_aside : m_io; }

  const Prove_options& m_options;
  Console m_io;
  Console m_aside;  // what would disturb a replayable, one-line-per-structure or JSON output
  Export_target m_exports;
  Race m_race;
  Decide_options m_how;
  bool m_bad_input = false, m_refuted = false, m_unknown = false, m_unwritten = false;
  // The last line's outcome and what its search built: freeing a big search takes a while, so it is
  // freed when the next line is read, after this one's verdict is out, or left to the process's end.
  std::optional<Prove_outcome> m_last;
};

void Batch::run() {
  std::size_t argument = 0;
  if (m_options.inputs.empty()) read_lines([&] { return m_io.next_line(true); }, "-", true);
  for (const Prove_input& input : m_options.inputs) {
    if (input.kind == Prove_input::Line) {
      std::error_code none;
      if (std::filesystem::is_regular_file(input.text, none))  // a file meant, perhaps
        m_aside.write("quillet: '" + shown(input.text) + "' is decided as a line; -f " + shown(input.text) +
                      " reads the file\n");
      decide(input.text, std::nullopt, ++argument);
    }
    else if (input.text == "-")
      read_lines([&] { return m_io.next_line(true); }, "-", true);
    else
      read_file(input.text);
  }
}

// Each line a structure or formula, unless the first statement is fof(: then the text is one problem.
// `at_input`: the lines are the input's, each kept for recalling at a terminal.
void Batch::read_lines(const Lexer::Line_source& next, const std::string& file, bool at_input) {
  std::size_t number = 0;
  bool first = true;
  std::string seen;  // the text up to the first statement, should it be a problem
  while (std::optional<Lexer::Line> line = next()) {
    ++number;
    bool comment = is_comment_or_blank(line->text);
    if (first) {  // a # line is no comment to a problem: kept as a blank one
      std::size_t start = line->text.find_first_not_of(" \t");
      seen += (start != std::string::npos && line->text[start] == '#' ? std::string() : line->text) + "\n";
    }
    if (comment) continue;
    if (std::exchange(first, false)) {
      if (Parser::is_problem_text("", line->text)) {
        while ((line = next())) seen += line->text + "\n";
        return read_problem(seen, file);
      }
      seen.clear();
    }
    if (at_input && m_options.on_line) m_options.on_line();
    decide(line->text, file, number);
  }
}

void Batch::read_file(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  std::error_code folder;
  if (!file.is_open() || std::filesystem::is_directory(name, folder)) {
    m_aside.write("quillet: " + shown(name) + ": " + std::strerror(file.is_open() ? EISDIR : errno) + "\n");
    m_aside.flush();
    m_bad_input = true;
    return;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // a byte-order mark, as editors write
  if (Parser::is_problem_text(name, text)) return read_problem(text, name);
  std::istringstream lines(text);
  read_lines(Lexer::lines_of(lines), name, false);
}

// A problem file: its sequent decided as a line, with what the file says of it.
void Batch::read_problem(const std::string& text, const std::string& file) {
  Parser::Problem problem = Parser::read_problem(text, m_options.max_depth);
  Problem_source source{problem.status, problem.conjecture};
  if (!problem.error) return decide(problem.sequent, file, problem.line, source);
  Prove_outcome o;
  o.file = file;
  o.line = problem.error->line;
  o.problem = source;
  o.reading.formula = true;
  o.reading.column = problem.error->column;
  const std::string& message = problem.error->message;
  o.reading.expected = message.rfind("expected ", 0) == 0 ? message.substr(9) : message;
  tally(o);
  write(o);
}

void Batch::decide(const std::string& text, const std::optional<std::string>& file, std::size_t line,
                   std::optional<Problem_source> problem) {
  m_last.reset();  // what the last line's search built, freed before this one's clock starts
  Prove_outcome& o = m_last.emplace(
      decide_line(text, m_how, [&](const Structure& s, const Search_request& r) { return m_race.run(s, r); }));
  o.file = file;
  o.line = line;
  o.problem = std::move(problem);
  tally(o);
  write(o);
}

void Batch::tally(const Prove_outcome& o) {
  m_bad_input |= !o.reading.structure;
  m_refuted |= o.reading.structure && o.verdict == Verdict::Not_derivable;
  m_unknown |= o.reading.structure && o.verdict == Verdict::Unknown;
}

void Batch::write(const Prove_outcome& o) {
  std::optional<Net> on_start, on_decided;  // the derivation's net, read off once for the text and the picture
  if ((m_options.net || m_options.net_svg) && derivation_built(o) && !o.history.steps.empty()) {
    on_start = net_of_derivation(o.history);
    if (m_options.net) on_decided = net_on_decided(o, *on_start);
  }
  const Net* shown_net = on_decided ? &*on_decided : nullptr;
  if (m_options.json) {
    put_json_line(o, shown_net, [&](std::string_view piece) { m_io.write(piece); });
    m_io.write("\n");
  } else if (m_options.answers)
    write_answers(m_io, m_aside, o);
  else if (m_options.brief)
    write_brief(m_io, o);
  else
    write_text(m_io, o, shown_net);
  if (m_options.exports() && o.verdict == Verdict::Derivable && o.reading.structure) {
    m_exports.source = origin_of(o);
    if (derivation_built(o)) {  // the picture draws the net on the derivation's first structure
      m_unwritten |= !export_proof(confirm(), o.history, m_exports, on_start ? &*on_start : nullptr);
    } else {
      not_written(confirm(), m_exports, *o.reason);
      m_unwritten = true;
    }
  }
  m_io.flush();
  try {
    m_aside.flush();
  } catch (const Output_failed&) {  // a lost confirmation does not stop the verdicts
    m_unwritten = true;
  }
}

}  // namespace

int run_prove(const Prove_options& options, std::istream& in, std::ostream& out, std::ostream& notes,
              const std::filesystem::path& folder) {
  auto batch = std::make_unique<Batch>(options, in, out, notes, folder);
  int status = 4;
  try {
    batch->run();
    status = batch->status();
  } catch (const Output_failed&) {
  }
  if (options.left_to_exit) batch.release();  // its memory and the lanes' threads end with the process
  return status;
}

}  // namespace Prove
