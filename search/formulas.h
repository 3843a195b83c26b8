#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/budget.h"
#include "search/tag.h"
#include "types/structure.h"

namespace Prove {

using Types::Structure;

using Id = std::uint32_t;         // an interned formula: equal formulas, up to the order of lists, share one
using Sequent = std::vector<Id>;  // sorted: a multiset of atoms, 1s and times
inline constexpr Id no_formula = UINT32_MAX;

// The formulas of what is being decided take more memory than the search was given: a structure
// nested many thousands deep, whose every level holds the names below it.
struct Out_of_memory {};
std::size_t formula_memory(const Options& options);  // the bytes the interned formulas may take, past which Out_of_memory

struct Charge {  // occurrences of one name
  std::uint32_t name;
  std::int32_t positive, negated;
};
struct Formula {
  Tag tag;
  bool negated;
  std::uint32_t name;
  std::vector<Id> elements;     // sorted
  std::int32_t twice_measure;   // 2M: atom 1, 1 2, bot 0; par: sum; times of k: sum - 2(k-1)
  std::vector<Charge> charges;  // per name, the units aside, ascending by name
  std::vector<Charge> demand;   // per name: the most occurrences of each sign that a times inside needs in all
  std::uint32_t nodes = 1;      // in its tree: itself and its subformulas' occurrences
};
struct Key_hash {  // of a sequent, or of a formula's key
  std::size_t operator()(const std::vector<std::uint32_t>& key) const;
};

// The formulas of the structures decided, interned: each formula once, up to the order of its
// lists, with its units gone and nested lists of one kind spliced, and with what the counts of a
// sequent need of it computed once. The budget's time is checked as they grow, and past their
// share of the memory given, Out_of_memory.
class Formulas {
 public:
  Formulas(Budget& budget, const Options& options);  // options.memory: the memory given

  const Formula& operator[](Id f) const { return m_formulas[f]; }
  std::size_t size() const { return m_formulas.size(); }
  std::size_t names() const { return m_names.size(); }
  Id one() const { return m_one; }
  Id bot() const { return m_bot; }

  Id formula(const Structure& s);  // interns s, a canonical structure without -bot
  Id literal(bool negated, const std::string& name);
  Id compound(Tag tag, const std::vector<Id>& list);  // interned without its units, nested lists spliced
  Id dual(Id literal) const;  // the literal of the other sign, or no_formula when it never occurred
  // The formula's dual, 1 and bot swapped, par and times: no_formula when it was never interned
  // (nothing is interned to tell). Each formula's is found once.
  Id dual_of(Id f);
  Sequent sequent(const std::vector<Id>& formulas) const;  // pars opened into their elements, bots dropped, sorted

  bool passes_counts(const Sequent& sequent);  // balance, measure, and what each times inside needs from outside
  // Whether every mover can be taken in one by one next to a dual of an atom of the element or of
  // one taken in before it, by their charges: the units aside, unlike dlis (plan.cpp's order).
  bool interacting(Id element, std::vector<Id> movers) const;

 private:
  Id intern(Formula f);
  void count_work(std::size_t bytes);  // looks at the clock each bytes_per_time_check bytes interned or gathered

  Budget& m_budget;
  std::vector<Formula> m_formulas;
  std::unordered_map<std::vector<std::uint32_t>, Id, Key_hash> m_interned;
  std::unordered_map<std::string, std::uint32_t> m_names;
  std::unordered_map<Structure, Id, Types::Structure_hash> m_of_structure;
  std::size_t m_bytes = 0;          // about: the interned formulas, their keys, and the structures met
  std::size_t m_work = 0;           // bytes interned or gathered to intern, so far
  std::size_t m_checked_work = 0;   // m_work when the time was last checked
  std::size_t m_most_bytes;
  std::size_t m_bytes_per_time_check;
  std::vector<std::int32_t> m_positive, m_negated;  // scratch counts by name
  std::unordered_map<Id, Id> m_duals;               // dual_of()'s answers
  Id m_one, m_bot;
};

}  // namespace Prove
