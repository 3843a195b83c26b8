#pragma once

#include <cstddef>
#include <cstdint>

// Every number the prover's search is tuned by, each with its range and what chose it. The
// mechanics read them from here; what they mean is told where they are used (search/policy.h).
// "Not measured" marks a number kept from the first version, which no run has put to the test.

namespace Prove::Tunables {

// Attempts and their allowances (search/policy.cpp).

// The least allowance of any, and luby()'s unit where names have few occurrences. Not measured;
// powers of two from 256 to 4096 are the sensible range.
inline constexpr std::size_t first_allowance = 1024;
// The least allowance of any, per node of the sequent's formulas: a few times what a proof that
// makes no wrong turn takes when most links are forced; below that, attempts end before they can
// succeed. Range 4 to 32; not measured beyond that.
inline constexpr std::size_t allowance_per_node = 10;
// Occurrences of a name, on average, past which a sequent's proof needs long attempts, and the
// allowances grow as multiples of the least one. Range 4 to 64; not measured.
inline constexpr std::size_t many_occurrences = 16;

// The order of focuses (search/policy.cpp).

// How far back a focus goes for each time it was being tried when an allowance ran out, per time
// tried: on big derivable structures 16 decides more within a few seconds than 4, and 64 fewer.
inline constexpr std::uint32_t ran_out_weight = 16;

// The share-out's choice of item (search/share_out_choice.cpp).

// A fit is weighed this many times its noise, drawn below this: noise breaks ties and nothing
// more. Not measured.
inline constexpr std::int32_t fit_noise = 16;

// The search for a proof net (search/sequent_links.cpp).

// Per formula: the steps the search for a proof net of a small sequent may take. Not measured.
inline constexpr std::size_t links_allowance = 4;
// The most formulas of a sequent that is first put to the search for a proof net: that search
// settles small sequents at once, and on bigger ones costs more than it saves.
inline constexpr std::size_t links_most_formulas = 24;
// The root's own search for a proof net, between attempts while it has taken no more steps than
// they have: its first budget, doubled at each run. Run to its end, it refutes exactly; on the
// near-misses of 200 and 300 atoms, a few thousand steps refute most.
inline constexpr std::size_t root_links_first = 1024;
// From this budget on, the root's search for a proof net also prunes every cycle that some
// switching keeps. Paired whole-process runs against the search without it: the near-misses known
// not derivable (34 structures of 100 and 200 atoms) take 1.64 times less CPU; from its first
// budget on, derivable ones of 200 and 500 atoms with six names took 11 to 15% more, and from this
// budget on they take the same within 3%.
inline constexpr std::size_t root_switching_from = 4 * root_links_first + 1;
// A step of the search for a proof net walks the whole structure: it weighs as much as a step of
// the focused search per this many nodes. Measured on near-misses of 200 and 500 atoms: a step of
// it 20 and 67 us, a step of the focused search about 4 us, with 250 and 612 nodes.
inline constexpr std::size_t links_step_nodes = 32;
// A step of the search for a proof net weighs each atom against its possible partners: past this
// many pairs per atom (and as many more), names repeat so often that this dwarfs the sequent, and
// the focused search alone goes on. Not measured.
inline constexpr std::size_t links_most_pairs_per_atom = 64;
// The proof of a sequent renamed after its links: the focused search meets no choice there, and
// takes these steps at most, per node and in all. Not measured.
inline constexpr std::size_t renamed_steps_per_node = 16;
inline constexpr std::size_t renamed_steps_least = 1024;

// Time and memory (search/budget.h, search/memo.cpp, search/formulas.cpp).

// Steps between looks at the clock: a step takes a few microseconds, so the deadline is seen
// within a millisecond or so, and the clock costs nothing measurable.
inline constexpr std::size_t steps_per_time_check = 128;
// Bytes of new interned formulas between looks at the clock: interning a deep chain takes long.
inline constexpr std::size_t bytes_per_time_check = std::size_t{1} << 20;
// About as many bytes as the verdicts remembered may take: past them, the next attempt starts with
// none, so that a long search of a big structure does not take the machine's memory.
inline constexpr std::size_t default_memory = std::size_t{256} << 20;
// The interned formulas may take this many times the memory given, and never less than
// least_formula_memory: past it, Out_of_memory. A formula holds the counts of every name in it, so a
// chain of nestings takes its size times its depth; without a bound, one a few tens of thousands
// deep would take the machine's memory.
inline constexpr std::size_t formula_memory_factor = 8;
inline constexpr std::size_t least_formula_memory = std::size_t{64} << 20;

// The search through the dialogue's choices (search/choice_search.cpp).

// The steps in which the prover may refute a structure with -bot given a 1 for each -bot, which
// refutes the structure itself. Not measured.
inline constexpr std::size_t relaxed_steps = 4096;
// The steps of the first round of weighing the choices; round r takes this times 4^r, r at most
// 24. Not measured.
inline constexpr std::size_t round_steps = 4096;

// The most pairings of each -bot with a bot of its own that the prover is asked about, one by one
// (search/pairing.h); past them, the dialogue's choices are searched. A structure with one -bot
// has as many pairings as bots: 256 covers every one of the negated-bot benchmark rows up to 100
// atoms. Not measured beyond that.
inline constexpr std::size_t most_bot_pairings = 256;

// As a proof structure contracts (search/proof_structure.cpp), a name with more than this many
// unlinked atoms of a sign is not asked for forced links: such names are rarely forced and costly
// to ask. Not measured.
inline constexpr std::uint32_t forced_most_open = 8;

}  // namespace Prove::Tunables
