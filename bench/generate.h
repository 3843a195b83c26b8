#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Bench {

// A structure as the generators build it, written out in the input notation.
struct Formula {
  enum class Kind { NegAtom, Atom, Par, Times } kind;
  std::string name;               // atoms only; the units are the atoms 1 and bot
  std::vector<Formula> elements;  // compounds only
};

Formula atom(std::string name);                                             // name
Formula neg_atom(std::string name);                                         // -name
Formula compound(Formula::Kind kind, std::vector<Formula> elements);        // splices elements of its own kind; one element gives it back
Formula nest_pair(Formula::Kind kind, Formula left, Formula right);         // ( left * right ), not spliced, both moved in
std::string text(const Formula& f);                                          // [ a | ( -a * b ) ]

// Facts about a structure, for checking what the generators claim.
bool is_canonical(const Formula& f);         // no one-element compound, no par in a par, no times in a times
Formula canonical(const Formula& f);         // unwrapped, flattened and sorted by text at every level
bool balanced(const Formula& f);             // each name other than 1 and bot: as many a as -a
long twice_measure(const Formula& f);        // 1 -> 2, bot -> 0, other atoms 1; par: sum; times of k: sum - 2(k-1)
int atom_count(const Formula& f);            // atoms, the units included
int name_count(const Formula& f);            // distinct names, the units not counted

// How a times rule's premises share out its atoms, each premise at least 2: at random cuts, so
// that many premises are small and the proof thin; or pair by pair, each to a premise drawn at
// random, so that every premise is near the mean and the proof bushy (bench/generate_scale.cpp).
enum class Sizes { Cuts, Balanced };
std::vector<int> balanced_sizes(int atoms, int premises, std::uint64_t seed);  // atoms >= 2 premises; one odd part when atoms is odd

// The workloads. Each is deterministic in its seed; `names` is the size of the pool the atoms'
// names are drawn from (a, b, ..., z, aa, ab, ...).
Formula derivable(int atoms, int names, std::uint64_t seed);  // conclusion of a random proof of MLL with units, canonical
Formula typed(int atoms, int names, std::uint64_t seed);      // a derivable one with nested and one-element brackets
Formula near_miss(int atoms, int names, std::uint64_t seed);  // a derivable one with the names of two atoms swapped
Formula derivable(int atoms, int names, std::uint64_t seed, Sizes sizes);  // the premises' sizes as `sizes` says
Formula near_miss(int atoms, int names, std::uint64_t seed, Sizes sizes);
Formula balanced_proof(int atoms, int names, std::uint64_t seed);      // derivable with Sizes::Balanced
Formula balanced_near_miss(int atoms, int names, std::uint64_t seed);  // near_miss with Sizes::Balanced
// A typed one with its first 1 made -bot: derivable or not (without a 1 in 100 tries, the last typed one).
Formula negated_bot(int atoms, int names, std::uint64_t seed);
Formula random_structure(int atoms, int names, std::uint64_t seed);  // any shape, any atoms, canonical
// Derivable, of units alone: 1, [ bot | X ] and ( X * Y ), each times directly inside times as it
// was built (not spliced), so that the structure is typed with nesting some 30 to 40 levels deep.
Formula typed_units(int units, std::uint64_t seed);
// [ bot | [ bot | ... [ a | -a ] ... ] ], `depth` pars each directly inside the next (not spliced):
// derivable, typed, and its derivation as typed has one u1 per level.
Formula typed_bot_chain(int depth);
// [ -x1 | ( x1 * -x2 ) | ... | ( x(n-1) * -xn ) | xn ]: derivable, one par of `pairs` names, wide.
Formula wide_chain(int pairs);
// F -o F as a structure, [ -F | F ], with F = ( x0 * [ x1 | ( x2 * ... y ) ] ) nested `depth` deep to
// the right: derivable, and each level's formula holds the names below it. With `names`, level i's
// atom is x(i mod names): the names repeat.
Formula deep_identity(int depth, int names = 0);
Formula ones_chain(int depth);  // ( 1 * ( 1 * ... ( 1 * 1 ) ) ), `depth` times each directly inside the next: derivable
Formula wide_par(int pairs);    // [ x0 | ... | x(n-1) | ( -x0 * ... * -x(n-1) ) ]: derivable, one times of n
Formula classic();  // [ ( A * -B ) | ( B * -A ) | ( B * -C ) | ( C * -B ) | ( [ -A | C ] * [ -C | A ] ) ]

}  // namespace Bench
