// How `quillet prove` decides one line, whichever search it is given.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/prove_outcome.h"
#include "rules/atoms.h"
#include "rules/menu.h"
#include "search/sequent.h"
#include "types/console.h"

namespace Prove {

namespace {

using Clock = std::chrono::steady_clock;

// Rebuilds the derivation from the moves' results, each step labelled with its rule. A move whose
// menu entry has no rule adds no step, so the history can hold fewer steps than there are moves,
// while answer_lines() still writes that move.
History history_of(const Structure& start, const std::vector<Move>& moves) {
  History history;
  start_history(history, start);
  for (const Move& m : moves)
    if (const Rule* rule = menu[m.menu_choice].rule) record_step(history, std::string(rule->label), m.result);
  return history;
}

std::string occurrences(long n) { return std::to_string(n) + (n == 1 ? " time" : " times"); }

std::string reason_text(const Reason& r) {
  switch (r.kind) {
    case Reason::Kind::Out_of_balance:
    case Reason::Kind::Negated_bots:
      return "atom " + r.name + " occurs " + occurrences(r.positive) + ", -" + r.name + " " + occurrences(r.negated);
    case Reason::Kind::Measure: return "the measure is " + std::to_string(r.measure) + "; a derivable structure has measure 1";
    case Reason::Kind::Stuck: return "no rule applies to " + Types::to_console_line(r.stuck);
  }
  return {};
}

std::string number_text(double x) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", x);
  return buffer;
}

// Which limit stopped a search, with its figure.
std::string limit_text(Limit limit, const Decide_options& options) {
  if (limit == Limit::Memory) {
    std::size_t bytes = formula_memory(options.search);
    // Whole megabytes are rounded down: 1572864 bytes read "1 MB", while 1048575 are still given
    // in bytes.
    return "the memory bound of " + (bytes >= (1 << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes") +
           " was reached";
  }
  return "the time limit of " + number_text(options.timeout_seconds) + " s ran out";
}

Clock::time_point deadline_after(double seconds) {  // infinity: none
  // An infinite double has no value in the clock's integer ticks, so it must be caught before the
  // cast.
  if (!std::isfinite(seconds)) return Clock::time_point::max();
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The flat form, nothing when the deadline passes first (a deep chain takes long to gather).
std::optional<Structure> flat_within(const Structure& s, Clock::time_point deadline) {
  try {
    return flat_form(s, [&] {
      // Throwing is how the callback abandons flat_form() midway; the catch below turns it into an
      // empty result.
      if (Clock::now() > deadline) throw Out_of_time{};
    });
  } catch (const Out_of_time&) {
    return std::nullopt;
  }
}

// Decides one line, with what it learns kept in the Prove_outcome passed from method to method.
// One deadline, set in decide(), bounds all the searches. The options and the searcher are held by
// reference, so they must outlive the object.
class Decider {
 public:
  Decider(const Decide_options& options, const Searcher& searcher) : m_options(options), m_searcher(searcher) {}

  Prove_outcome decide(const std::string& text) {
    Clock::time_point began = Clock::now(), deadline = deadline_after(m_options.timeout_seconds);
    Prove_outcome o;
    o.input = text;
    o.reading = read_line_text(text, m_options.max_depth);
    // Nothing is decided then: the verdict stays Unknown and `decided` empty, so callers test
    // reading.structure first.
    if (!o.reading.structure) return o;
    const Structure& typed = *o.reading.structure;
    if (m_options.as_typed) {
      o.decided = typed;
      take(o, search(typed, deadline), typed);
    } else {
      decide_flat(o, typed, deadline);
    }
    // This goes before the reasons below: an Unknown turned Derivable with its limit kept takes
    // the "was not built" wording, and derivation_built() stays false for it.
    if (o.verdict == Verdict::Unknown && m_options.found_derivable) o.verdict = Verdict::Derivable;  // its limit kept
    if (o.verdict == Verdict::Not_derivable && m_options.explain) explain(o, deadline);
    if (o.verdict == Verdict::Unknown) o.reason = limit_text(o.limit, m_options);
    if (o.verdict == Verdict::Derivable && o.limit != Limit::None)
      o.reason = "its derivation was not built: " + limit_text(o.limit, m_options);
    o.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return o;
  }

 private:
  bool with_moves() const { return wants_moves(m_options.want); }

  Search_result search(const Structure& s, Clock::time_point deadline, Want want) {
    return m_searcher(s, {.want = want, .deadline = deadline, .options = m_options.search});
  }
  Search_result search(const Structure& s, Clock::time_point deadline) { return search(s, deadline, m_options.want); }

  // Moves a search's result into the outcome. The verdict and limit are always taken, but the
  // moves, history and start text only for a derivable structure whose derivation was wanted and
  // finished.
  void take(Prove_outcome& o, Search_result found, const Structure& start) {
    o.verdict = found.verdict;
    o.limit = found.limit;
    // Appended, not assigned: a line can take two searches, and what both built is kept until the
    // outcome is dropped.
    o.scratch.push_back(std::move(found.scratch));
    if (found.verdict != Verdict::Derivable || !with_moves() || found.limit != Limit::None) return;
    o.moves = std::move(found.moves);
    o.history = history_of(start, o.moves);
    // The typed text can open the dialogue only when it was a structure and the derivation starts
    // from it; for a formula or a differing flat start the structure is printed instead.
    bool as_given = !o.reading.formula && structural_equal(start, *o.reading.structure);
    o.start_text = as_given ? o.input : Types::to_console_line(start);
  }

  // The flat form decides; a derivable one's derivation starts from the structure as typed when
  // the dialogue's choices take that to 1 too, so that its answers replay what was typed.
  void decide_flat(Prove_outcome& o, const Structure& typed, Clock::time_point deadline) {
    std::optional<Structure> flat_or_none = flat_within(typed, deadline);
    // Set even when flattening ran out of time, since the output code reads `decided` for every
    // line that parsed.
    o.decided = flat_or_none ? *flat_or_none : typed;
    if (!flat_or_none) {
      o.limit = Limit::Time;
      return;
    }
    const Structure& flat = *o.decided;
    Clock::time_point began = Clock::now();
    Search_result found = search(flat, deadline);
    // The second search only serves to move a finished derivation's start, so it is skipped when
    // there is no such derivation or the two forms are equal.
    if (found.verdict != Verdict::Derivable || !with_moves() || found.limit != Limit::None || structural_equal(flat, typed)) {
      take(o, std::move(found), flat);
      return;
    }
    auto spent = Clock::now() - began;
    // The search as typed only chooses where the derivation starts: a long wait for it would hold up
    // a verdict already known.
    const Options& tuned = m_options.search;
    Clock::duration floor = std::chrono::milliseconds(tuned.typed_time_floor_ms);
    // With a floor of 200 ms and a factor of 4, say, a flat search of 10 ms allows 200 ms and one
    // of 1 s allows 4 s; the line's deadline may still cut that.
    auto allowed = std::max(floor, std::chrono::duration_cast<Clock::duration>(spent * static_cast<double>(tuned.typed_time_factor)));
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
  void explain(Prove_outcome& o, Clock::time_point deadline) {
    if (std::optional<Reason> why = why_not_derivable(*o.decided, deadline, m_options.search))
      o.reason = reason_text(*why);
    const Structure& typed = *o.reading.structure;
    if (!m_options.as_typed || !has_unit_invariants(typed)) return;  // the flat form has the same counts
    std::optional<Structure> flat = flat_within(typed, deadline);  // none: no hint in time
    // The verdict alone is asked for, as the hint needs no derivation, and equal forms are skipped
    // because that structure was just found not derivable.
    if (flat && !structural_equal(*flat, typed) && search(*flat, deadline, Want::Verdict).verdict == Verdict::Derivable)
      o.flat_hint = flat;
  }

  const Decide_options& m_options;
  const Searcher& m_searcher;
};

}  // namespace

Prove_outcome decide_line(const std::string& text, const Decide_options& options, const Searcher& search) {
  return Decider(options, search).decide(text);
}

bool derivation_built(const Prove_outcome& o) {
  return o.reading.structure && o.verdict == Verdict::Derivable && o.limit == Limit::None;
}

std::string verdict_word(const Prove_outcome& o) {
  if (!o.reading.structure) return "syntax error";
  return o.verdict == Verdict::Derivable ? "derivable" : o.verdict == Verdict::Not_derivable ? "not derivable" : "unknown";
}

// Compares two yes-or-no answers: a Non-Theorem found not derivable gives false == false, so it
// agrees.
Agreement agreement(const Prove_outcome& o) {
  if (!o.problem || o.problem->status == Parser::Status::Not_stated || o.verdict == Verdict::Unknown || !o.reading.structure)
    return Agreement::Untold;
  bool theorem = o.problem->status == Parser::Status::Theorem;
  return theorem == (o.verdict == Verdict::Derivable) ? Agreement::Agrees : Agreement::Disagrees;
}

std::string status_word(Parser::Status status) {
  switch (status) {
    case Parser::Status::Theorem: return "Theorem";
    case Parser::Status::Non_theorem: return "Non-Theorem";
    case Parser::Status::Not_stated: return "";
  }
  return "";
}

std::optional<std::string> flat_note(const Prove_outcome& o) {
  // The hint is set only when deciding as typed and flat_start only when deciding by the flat
  // form, so at most one of them applies.
  if (o.flat_hint) return "its flat form is derivable: " + Types::to_console_line(*o.flat_hint);
  if (o.flat_start == Flat_start::No) return std::nullopt;
  std::string flat = Types::to_console_line(*o.decided);
  if (o.flat_start == Flat_start::Typed_not_derivable)
    return "as typed the dialogue cannot reach 1; its flat form is derivable: " + flat;
  return "as typed it was not decided in time; its flat form is derivable: " + flat;
}

// A move's instance number is written only when several were offered: choice 3 with one instance,
// then choice 5 taking instance 2 of 4, give the start text, "3", "5", "2", "n".
std::vector<std::string> answer_lines(const Prove_outcome& o) {
  std::vector<std::string> lines{o.start_text};
  for (const Move& m : o.moves) {
    lines.push_back(std::to_string(m.menu_choice));
    if (m.offered > 1) lines.push_back(std::to_string(m.number));
  }
  lines.push_back("n");
  return lines;
}

}  // namespace Prove
