/*
 * Keeps the tuning values of the proof search in a single macro table and expands that table
 * twice, so that the values in use and their printable description cannot drift apart. The first
 * expansion gives Options a typed field per row, with its default compiled in; the second fills a
 * constant array with the name, default, range and text of each row. Values are changed by name
 * from strings, with faults reported through an error string, while search code such as schedule()
 * and Planner::take reads the fields directly. A new row therefore needs an entry in the table and
 * nothing else here. The range is no part of a field, so code that assigns to one directly has to
 * keep within the bounds itself.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every number the prover is tuned by and every technique it may go without, one row each:
// OPTION(name, type, default, low, high, "what it is; what chose it"). A switch is a row of range
// 0..1. "Not measured" marks a number kept from the first version, which no run has put to the test.
// Set at run time by Options::parse("name=value,..."), read by the prover that is given them.

#define QUILLET_OPTIONS(OPTION) \
  /* The techniques beside the focused search, each of which may be left out to check the others against. */ \
  OPTION(identity, bool, 1, 0, 1, \
         "a structure that is A -o A is derivable without a search (search/identity.h): the identity of a formula " \
         "3,000 deep over two names took 3.6 s and 1.9 GB") \
  OPTION(unique_linking, bool, 1, 0, 1, \
         "a structure without units whose every name occurs once of each sign is decided by its one linking's " \
         "contraction, before any formula is interned (search/unique_linking.h): the deep identity of 100,000 in " \
         "about a second, which the counts per formula took past the memory bound") \
  OPTION(nets, bool, 1, 0, 1, \
         "small sequents decided through their proof nets first (search/sequent.cpp): settles most at once") \
  OPTION(two_cycles, bool, 1, 0, 1, \
         "cycles of two premise edges, or of a premise edge and a link, refute (search/proof_structure_pars.cpp)") \
  OPTION(root_linking, bool, 1, 0, 1, \
         "the root's proof nets searched between attempts, with a budget that grows (search/restarting.cpp)") \
  OPTION(switching_cycles, bool, 1, 0, 1, \
         "there, on its longer runs, every cycle that some switching keeps prunes (search/switching_cycles.h)") \
  OPTION(net_learning, bool, 1, 0, 1, \
         "there, each failure explained by the fewest latest links that fail alone, kept as a clause and jumped " \
         "back to (search/net_search.h)") \
  /* Attempts and their allowances (search/policy.cpp). */ \
  OPTION(first_allowance, std::size_t, 1024, 256, 4096, \
         "the least allowance of any, and luby()'s unit where names have few occurrences; not measured") \
  OPTION(allowance_per_node, std::size_t, 10, 4, 32, \
         "the least allowance, per node of the sequent's formulas: a few times what a proof that makes no wrong turn " \
         "takes when most links are forced; below it attempts end before they can succeed; not measured beyond 4 to 32") \
  OPTION(many_occurrences, std::size_t, 16, 4, 64, \
         "occurrences of a name, on average, past which a proof needs long attempts and the allowances grow as " \
         "multiples of the least one; not measured") \
  /* The order of focuses (search/policy.cpp). */ \
  OPTION(ran_out_weight, std::uint32_t, 16, 0, 64, \
         "how far back a focus goes per time it was being tried when an allowance ran out, per time tried: on big " \
         "derivable structures 16 decides more within a few seconds than 4, and 64 fewer") \
  /* The share-out's choice of item (search/share_out_choice.cpp). */ \
  OPTION(close_at_once, bool, 1, 0, 1, \
         "a share-out's side tried closed takes nothing more in one answer, where barring one item at a time took a " \
         "question per item. Paired runs, two processors: balanced proofs of 1,000 atoms with six names decided " \
         "within 2 s 20 of 20 (1 of 20 without), derivable-6 of 1,000 within 5 s 10 of 10 (5 of 10)") \
  OPTION(fit_noise, std::int32_t, 16, 1, 256, \
         "a fit weighs this many times its noise, drawn below it: noise breaks ties; not measured") \
  /* The search for a proof net (search/sequent.cpp, search/proof_by_links.cpp, search/restarting.cpp). */ \
  OPTION(links_allowance, std::size_t, 4, 1, 1024, \
         "per formula: the steps the search for a proof net of a small sequent may take; not measured") \
  OPTION(links_most_formulas, std::size_t, 24, 0, 1 << 20, \
         "the most formulas of a sequent first put to the search for a proof net: it settles small sequents at once, " \
         "and on bigger ones costs more than it saves") \
  OPTION(root_linking_from, std::size_t, links_most_formulas + 1, 0, 1 << 20, \
         "the least formulas of a root given its own search for a proof net: smaller ones get the per-sequent one") \
  OPTION(root_links_first, std::size_t, 1024, 1, 1 << 20, \
         "the first budget of the root's own search for a proof net: run to its end it refutes exactly; on the " \
         "near-misses of 200 and 300 atoms a few thousand steps refute most") \
  OPTION(root_links_growth, std::size_t, 2, 2, 16, \
         "each run of the root's search for a proof net has this many times the last one's budget; not measured") \
  OPTION(root_switching_run, std::size_t, 4, 1, 64, \
         "from this run of the root's search for a proof net on (a budget 8 times the first), every cycle that some " \
         "switching keeps prunes. Paired whole-process runs: the near-misses known not derivable (34 of 100 and 200 " \
         "atoms) take 1.64 times less CPU; from its first run on, derivable ones of 200 and 500 atoms with six names " \
         "took 11 to 15% more, from this run on the same within 3%") \
  OPTION(root_learning_run, std::size_t, 8, 1, 64, \
         "from this run of the root's search for a proof net on (a budget 128 times the first), it learns from its " \
         "failures (net_learning). One processor, the ten derivable structures of 500 atoms: from the eighth run " \
         "5.31 s in all, as without learning (5.30 s), from the sixth 6.00 s, from the fourth 6.76 s; the six " \
         "balanced near-misses of 200 atoms known not derivable, two processors, 5 s: 4 refuted from the eighth " \
         "and from the fourth, 5 from the sixth, 3 without. From the first, derivable ones took 30% more") \
  OPTION(replay_steps, std::size_t, 1, 1, 64, \
         "a failure made again on the copy of the structure as built weighs this many of that search's steps. Its " \
         "contraction starts afresh, so it takes longer: at 2 the slowest derivable structure of 500 atoms takes 3.8 s " \
         "instead of 4.7 s (3.6 s without learning), and a balanced near-miss of 200 atoms is refuted in 17 s instead " \
         "of 5.5 s") \
  OPTION(learnt_most_links, std::size_t, 12, 1, 1 << 20, \
         "the most links of a clause the root's search for a proof net keeps; longer explanations still jump back; " \
         "not measured") \
  OPTION(links_step_nodes, std::size_t, 32, 1, 1 << 20, \
         "a step of the search for a proof net walks the whole structure: it weighs a focused search's step per this " \
         "many nodes. Measured on near-misses of 200 and 500 atoms: 20 and 67 us a step, about 4 us a focused search's " \
         "step, with 250 and 612 nodes") \
  OPTION(links_most_pairs_per_atom, std::size_t, 64, 1, 1 << 20, \
         "past this many pairs of partners per atom (and as many more), names repeat so often that the search for a " \
         "proof net dwarfs the sequent, and the focused search alone goes on; not measured") \
  OPTION(renamed_steps_per_node, std::size_t, 16, 1, 1 << 20, \
         "the proof of a sequent renamed after its links meets no choice: it takes these steps per node at most, " \
         "and renamed_steps_least more; not measured") \
  OPTION(renamed_steps_least, std::size_t, 1024, 0, 1 << 20, "see renamed_steps_per_node; not measured") \
  /* The proof structure's contraction (search/proof_structure.cpp). */ \
  OPTION(forced_most_atoms, std::uint32_t, 8, 1, 1 << 20, \
         "as parts merge, no name with more than this many unlinked atoms of a sign is asked for a forced link: " \
         "rarely forced and costly to ask; not measured") \
  /* Time and memory (search/budget.h, search/memo.cpp, search/formulas.cpp). */ \
  OPTION(steps_per_time_check, std::size_t, 128, 2, 1 << 20, \
         "steps between looks at the clock: a step takes a few microseconds, so the deadline is seen within a " \
         "millisecond or so, and the clock costs nothing measurable") \
  OPTION(bytes_per_time_check, std::size_t, std::size_t{1} << 20, 1, 1 << 30, \
         "bytes of new interned formulas, or of counts gathered to intern one, between looks at the clock: " \
         "interning a deep chain or a wide list takes long; not measured") \
  OPTION(memory, std::size_t, std::size_t{256} << 20, 0, std::int64_t{1} << 40, \
         "about the bytes the verdicts remembered may take, and so may the dialogue's choices decided: past them " \
         "the next attempt starts with none, so that a long search does not take the machine's memory") \
  OPTION(formula_memory_factor, std::size_t, 8, 1, 64, \
         "the interned formulas may take this many times memory, and never less than least_formula_memory: past it " \
         "unknown. A formula holds the counts of every name in it: a chain of nestings a few tens of thousands deep " \
         "would otherwise take the machine's memory") \
  OPTION(least_formula_memory, std::size_t, std::size_t{64} << 20, 0, std::int64_t{1} << 40, \
         "see formula_memory_factor") \
  /* The search through the dialogue's choices (search/choice_search.cpp, search/pairing.cpp). */ \
  OPTION(relaxed_steps, std::size_t, 4096, 0, 1 << 30, \
         "the steps in which the prover may refute a structure with a 1 for each -bot, which refutes the " \
         "structure; not measured") \
  OPTION(round_steps, std::size_t, 4096, 1, 1 << 14, \
         "the steps of the first round of weighing the choices; not measured") \
  OPTION(round_growth_bits, std::size_t, 2, 1, 2, "each round has 2^this times the last one's steps; not measured") \
  OPTION(last_growing_round, std::size_t, 24, 0, 24, "the rounds' steps grow up to this round; not measured") \
  OPTION(choice_entry_bytes, std::size_t, 128, 0, 1 << 20, \
         "about the bytes of a verdict on a structure of the dialogue's remembered, beside choice_node_bytes per node " \
         "of the first structure asked about (the largest); not measured") \
  OPTION(choice_node_bytes, std::size_t, 32, 0, 1 << 20, "see choice_entry_bytes; not measured") \
  OPTION(most_bot_pairings, std::size_t, 256, 0, 1 << 20, \
         "the most pairings of each -bot with a bot of its own that the prover is asked about (search/pairing.h): " \
         "256 covers every negated-bot benchmark row up to 100 atoms; not measured beyond that") \
  /* Why not derivable (search/why_not_derivable.cpp). */ \
  OPTION(stuck_most_steps, std::size_t, 1000, 0, 1 << 30, \
         "the most steps of the only choice there is followed to a structure no rule applies to; not measured") \
  OPTION(stuck_most_instances, std::size_t, 64, 0, 1 << 20, \
         "past this many instances at a step, no reason is looked for: one of them may well lead on; not measured") \
  /* Lanes and the structure as typed (app/race.h, search/budget.h, app/prove_decide.cpp). */ \
  OPTION(most_lanes, std::size_t, 4, 1, 256, "the most lanes searching side by side, one per processor; not measured") \
  OPTION(slow_after_ms, std::size_t, 100, 0, 1 << 30, \
         "milliseconds lane 0 searches alone before the other lanes join it; not measured") \
  OPTION(typed_time_factor, std::size_t, 4, 0, 1 << 10, \
         "the search of the structure as typed, its flat form derivable, gets this many times the flat form's time: " \
         "it only chooses where the derivation starts; not measured") \
  OPTION(typed_time_floor_ms, std::size_t, 1000, 0, 1 << 30, \
         "the least time, in milliseconds, that search of the structure as typed gets; not measured")

namespace Prove {

// One field per row, each at its default.
struct Options {
// Turns a row into a member with a default initializer and drops the bounds and the text. The
// default is pasted unevaluated inside the class, so it may name another field: root_linking_from
// starts at links_most_formulas + 1, which is 24 + 1 = 25. That works only while
// links_most_formulas stands earlier in the table, since members are initialized in the order they
// are declared. The sum is taken once, when the object is made: assigning 40 to
// links_most_formulas afterwards leaves root_linking_from at 25. A comma outside parentheses and
// quotes in a row would split a macro argument, so types and defaults must do without one.
#define QUILLET_OPTION_FIELD(name, type, value, low, high, usage) type name = value;
  // The fields work together rather than alone. For a sequent of 200 nodes schedule() takes the
  // larger of first_allowance, 1024, and 200 * allowance_per_node, 2000, as the least allowance.
  // The third attempt has luby(3) = 2, so it gets max(2000, 1024 * 2) = 2048 steps where names
  // have few occurrences, and 2000 * 2 = 4000 on an even lane where they have many. Raising one of
  // the two can thus have no effect until it passes the other. Notes between the rows must stay
  // block comments: a line comment there would run on through the backslashes and swallow the rows
  // below it.
  QUILLET_OPTIONS(QUILLET_OPTION_FIELD)
#undef QUILLET_OPTION_FIELD

  // Sets the row `name` to `value`, a number within its range; false with `error` told otherwise.
  bool set(std::string_view name, std::string_view value, std::string& error);
  // The result is optional because 0 cannot stand for a failed lookup: it is a legal value of the
  // switches and of rows such as ran_out_weight and memory. One signed 64-bit type serves rows of
  // differing types, as no range goes below 0 or above 2^40. What is read belongs to this object,
  // whereas option_rows keeps the defaults: with ran_out_weight set to 4, this gives 4 while the
  // row still says 16, so comparing the two tells which settings were changed.
  std::optional<std::int64_t> get(std::string_view name) const;  // the row's value; nothing for an unknown name
  // The defaults with each "name=value" of a comma-separated list set; nothing with `error` on a fault.
  static std::optional<Options> parse(std::string_view text, std::string& error);
};

// A plain aggregate, filled by position in the array below, so the order of its members must match
// the order in the row macro. Swapping two of the numbers would still compile and would silently
// exchange, say, a default and a bound.
struct Option_row {  // a row of the table, as printed
  // The field's own identifier turned into text, so renaming a field also changes the name printed
  // for it. The view owns nothing; it points at a string literal, which lives as long as the
  // program.
  std::string_view name;
  // The bounds are inclusive, as a switch with range 0..1 shows. Some low bounds also guard
  // arithmetic: schedule() divides by links_step_nodes and Planner::take uses steps_per_time_check
  // as a modulus, so lowering either bound to 0 would admit a division by zero.
  std::int64_t value, low, high;  // the default and the range
  // Adjacent literals in a row are joined by the language into one string, which is why the pieces
  // in the table end with a blank where a word follows.
  std::string_view usage;
};

// The default is read from a freshly made Options instead of being pasted from the table, because
// a default such as links_most_formulas + 1 names a field and means nothing outside the class.
// Being constexpr, the array needs each default to be a constant expression. The braces around the
// bounds refuse narrowing, so a bound that does not fit 64 signed bits fails to compile. The
// largest ones are written as std::int64_t{1} << 40, since a plain int cannot hold that shift.
// Rows stand in table order, and inline gives the whole program one shared array.
inline constexpr Option_row option_rows[] = {
#define QUILLET_OPTION_ROW(name, type, value, low, high, usage) \
  {#name, static_cast<std::int64_t>(Options{}.name), std::int64_t{low}, std::int64_t{high}, usage},
    QUILLET_OPTIONS(QUILLET_OPTION_ROW)
#undef QUILLET_OPTION_ROW
};


}  // namespace Prove
