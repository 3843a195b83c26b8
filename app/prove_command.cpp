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
#include "rules/atoms.h"
#include "rules/history.h"
#include "search/search.h"
#include "search/sequent.h"
#include "types/console.h"

namespace Prove {

namespace {

using Clock = std::chrono::steady_clock;

// The structure a whole text denotes in the dialogue's syntax, or nothing.
std::optional<Structure> read_structure(const std::string& text, std::size_t max_depth) {
  return read_line_text(text, max_depth, false).structure;
}

History history_of(const Structure& start, const std::vector<Move>& moves) {
  History history;
  start_history(history, start);
  for (const Move& m : moves)
    if (const Rule* rule = menu[m.menu_choice].rule) record_step(history, std::string(rule->label), m.result);
  return history;
}

Clock::time_point deadline_after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The search of the structure as typed, after its flat form was found derivable, gets no more than
// this many times the flat form's time (and at least the floor): it only chooses where the
// derivation starts, and a long wait for it would hold up a verdict already known.
constexpr double typed_time_factor = 4;
constexpr Clock::duration typed_time_floor = std::chrono::seconds(1);

class Decider {
 public:
  explicit Decider(const Prove_options& options) : m_options(options), m_race(read_structure) {}

  Prove_outcome decide(const std::string& text) {
    Clock::time_point began = Clock::now(), deadline = deadline_after(m_options.timeout_seconds);
    Prove_outcome o;
    o.input = text;
    o.reading = read_line_text(text, m_options.max_depth);
    if (!o.reading.structure) return o;
    const Structure& typed = *o.reading.structure;
    if (m_options.as_typed) {
      o.decided = typed;
      take(o, search(typed, deadline), typed);
    } else {
      decide_flat(o, typed, deadline);
    }
    if (o.verdict == Verdict::Not_derivable && !m_options.brief) explain(o);
    o.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return o;
  }

 private:
  // Which of the answers the options ask for: the derivation, and the numbers that type it.
  bool with_moves() const { return !m_options.brief || m_options.latex || m_options.svg; }
  bool numbered() const { return m_options.answers || m_options.json; }

  Search_result search(const Structure& s, Clock::time_point deadline) {
    return m_race.run(s, deadline, with_moves(), numbered());
  }

  void take(Prove_outcome& o, Search_result found, const Structure& start) {
    o.verdict = found.verdict;
    o.scratch.push_back(std::move(found.scratch));
    if (found.verdict != Verdict::Derivable || !with_moves()) return;
    o.moves = std::move(found.moves);
    o.history = history_of(start, o.moves);
    bool as_given = !o.reading.formula && structural_equal(start, *o.reading.structure);
    o.start_text = as_given ? o.input : without_trailing_blank(start);
  }

  // The flat form decides; a derivable one's derivation starts from the structure as typed when
  // the dialogue's choices take that to 1 too, so that its answers replay what was typed.
  void decide_flat(Prove_outcome& o, const Structure& typed, Clock::time_point deadline) {
    Structure flat = canonical_form(typed);
    o.decided = flat;
    Clock::time_point began = Clock::now();
    Search_result found = search(flat, deadline);
    if (found.verdict != Verdict::Derivable || !with_moves() || structural_equal(flat, typed)) {
      take(o, std::move(found), flat);
      return;
    }
    auto spent = Clock::now() - began;
    auto allowed = std::max(typed_time_floor, std::chrono::duration_cast<Clock::duration>(spent * typed_time_factor));
    Search_result as_typed = search(typed, std::min(deadline, Clock::now() + allowed));
    if (as_typed.verdict == Verdict::Derivable) {
      o.scratch.push_back(std::move(found.scratch));
      take(o, std::move(as_typed), typed);
      return;
    }
    o.flat_start = as_typed.verdict == Verdict::Not_derivable ? Flat_start::Typed_not_derivable : Flat_start::Typed_undecided;
    o.scratch.push_back(std::move(as_typed.scratch));
    take(o, std::move(found), flat);
  }

  // The reason, when cheap to tell; as typed, also whether the flat form would be derivable.
  void explain(Prove_outcome& o) {
    o.reason = why_not_derivable(*o.decided, deadline_after(m_options.timeout_seconds));
    const Structure& typed = *o.reading.structure;
    if (!m_options.as_typed || !balanced(typed) || twice_measure(typed) != 2) return;  // the flat form has the same counts
    Structure flat = canonical_form(typed);
    if (!structural_equal(flat, typed) &&
        m_race.run(flat, deadline_after(m_options.timeout_seconds), false, false).verdict == Verdict::Derivable)
      o.flat_hint = flat;
  }

  const Prove_options& m_options;
  Race m_race;
};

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
  if (o.reading.formula) io.write("structure: " + without_trailing_blank(*o.reading.structure) + "\n");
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
}

bool is_comment_or_blank(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

}  // namespace

std::string verdict_word(const Prove_outcome& o) {
  if (!o.reading.structure) return "syntax error";
  return o.verdict == Verdict::Derivable ? "derivable" : o.verdict == Verdict::Not_derivable ? "not derivable" : "unknown";
}

std::optional<std::string> flat_note(const Prove_outcome& o) {
  if (o.flat_hint) return "its flat form is derivable: " + without_trailing_blank(*o.flat_hint);
  if (o.flat_start == Flat_start::No) return std::nullopt;
  std::string flat = without_trailing_blank(*o.decided);
  if (o.flat_start == Flat_start::Typed_not_derivable)
    return "as typed the dialogue cannot reach 1; its flat form is derivable: " + flat;
  return "as typed it was not decided in time; its flat form is derivable: " + flat;
}

std::string without_trailing_blank(const Structure& s) {
  std::string form = Types::to_console(s);
  return form.substr(0, form.find_last_not_of(' ') + 1);
}

std::vector<std::string> answer_lines(const Prove_outcome& o) {
  std::vector<std::string> lines{o.start_text};
  for (const Move& m : o.moves) {
    lines.push_back(std::to_string(m.menu_choice));
    if (m.offered > 1) lines.push_back(std::to_string(m.number));
  }
  lines.push_back("n");
  return lines;
}

int run_prove(const Prove_options& options, std::istream& in, std::ostream& out, std::ostream& notes,
              const std::filesystem::path& folder) {
  Console io(in, out);
  Console aside(in, notes);  // what would disturb a replayable, one-line-per-structure or JSON output
  Console& confirm = options.answers || options.brief || options.json ? aside : io;
  Export_target exports{folder, 1, options.latex, options.svg};
  Decider decider(options);
  bool bad_input = false, refuted = false, unknown = false;
  auto decide = [&](const std::string& text) {
    Prove_outcome o = decider.decide(text);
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
