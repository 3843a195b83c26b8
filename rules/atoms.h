#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// The one walk over the atoms of s, depth first and left to right: s with each atom a for which
// replace(a) gives a structure made that structure, or nothing when replace gives nothing for every
// atom. A list is copied only from its first element that changes; the subtrees around stay shared.
template <class Replace>
std::optional<Structure> atoms_replaced(const Structure& s, Replace& replace) {
  if (s.is_atom()) return replace(s);
  const Types::List& list = s.elements();
  std::optional<std::vector<Structure>> out;  // once an element has changed
  for (auto e = list.begin(); e != list.end(); ++e) {
    std::optional<Structure> r = atoms_replaced(*e, replace);
    if (r && !out) out.emplace(list.begin(), e);
    if (out) out->push_back(r ? std::move(*r) : *e);
  }
  if (!out) return std::nullopt;
  return Structure::compound(s.kind(), std::move(*out));
}

// Calls f on every atom of s, at any depth, left to right.
template <class F>
void for_each_atom(const Structure& s, F&& f) {
  auto visit = [&](const Structure& a) -> std::optional<Structure> {
    f(a);
    return std::nullopt;
  };
  atoms_replaced(s, visit);
}

// s with each atom a made replace(a), depth first and left to right. A subtree whose atoms all come
// back as the same nodes comes back as the same node, and so does s.
template <class Replace>
Structure with_atoms_replaced(const Structure& s, Replace&& replace) {
  auto changed = [&](const Structure& a) -> std::optional<Structure> {
    Structure r = replace(a);
    if (r.same_node(a)) return std::nullopt;
    return r;
  };
  return atoms_replaced(s, changed).value_or(s);
}

Structure fresh_atoms(const Structure& s);  // s with every atom a node of its own: a node then names one occurrence
Structure dual_atom(const Structure& atom);                // 1 <-> bot, a -> -a, -a -> a
std::vector<Structure> atoms_of(const Structure& s);       // the atoms at any depth, sorted, no repeats
std::vector<Structure> dual_atoms_of(const Structure& s);  // their duals, sorted, no repeats
bool meet(const std::vector<Structure>& a, const std::vector<Structure>& b);  // two sorted lists share an atom
bool interacts(const Structure& r, const Structure& x);    // an atom of r is the dual of an atom of x

// Numbers by the sign and name of an atom, each name's ascending, in three arrays and no allocation
// per name: added in ascending order, sealed, then looked up. A listing of a par of thousands of
// names builds one at every step of a derivation.
class Name_places {
 public:
  void add(bool positive, std::string_view name, std::size_t number) { m_added.push_back({name, positive, number}); }
  void seal();  // after the last add()
  std::span<const std::size_t> of(bool positive, std::string_view name) const;  // empty for none

 private:
  struct Added {
    std::string_view name;
    bool positive;
    std::size_t number;
  };
  struct Slot {  // of the open-addressed table: a sign and name, where its numbers start and how many
    std::string_view name;
    bool positive = false, used = false;
    std::uint32_t first = 0, count = 0;
  };
  std::size_t slot_of(bool positive, std::string_view name) const;  // its slot, or the free one it would take
  std::vector<Added> m_added;
  std::vector<Slot> m_slots;  // a power of two, at most half full
  std::vector<std::size_t> m_numbers;
};

// Where the atoms of one structure stand, numbered in preorder: the structure is 0, and the nodes of
// a subtree numbered n are n up to n + its size. Gathered in one walk, so that whether a subtree
// holds an atom is a binary search, not a walk of the subtree again at every level above it.
class Atom_places {
 public:
  explicit Atom_places(const Structure& s);  // s must outlive the places: they refer to its names
  // Whether the subtree numbered `first`, of `size` nodes, holds an atom equal to `atom`.
  bool holds(const Structure& atom, std::size_t first, std::size_t size) const;
  // Whether it holds an atom whose dual is `atom`: -a for a, a for -a, 1 for bot, bot for 1.
  bool holds_dual_of(const Structure& atom, std::size_t first, std::size_t size) const;
  // The numbers of the atoms whose dual is `atom`, ascending, in one list for each kind and name:
  // at most two lists (1 and bot are each other's duals besides -1 and -bot), empty for none.
  std::array<std::span<const std::size_t>, 2> places_of_duals_of(const Structure& atom) const;

 private:
  std::span<const std::size_t> places(bool positive, std::string_view name) const { return m_at.of(positive, name); }
  bool holds(bool positive, std::string_view name, std::size_t first, std::size_t size) const;
  Name_places m_at;
};

using Atom_counts = std::map<std::string, std::pair<long, long>>;  // name -> (positive, negated) occurrences

void count_atoms(const Structure& s, Atom_counts& counts);  // adds the atoms of s, the units aside

struct Imbalance {  // of one name: its positive and negated occurrences, which differ
  std::string name;
  long positive, negated;
};
// The first name in the order of names, the units aside, with more occurrences of one sign than of
// the other; nothing when there is none.
std::optional<Imbalance> first_imbalance(const Structure& s);
// For each atom name other than 1 and bot, as many positive as negated occurrences: every rule keeps it.
bool balanced(const Structure& s);
// The measure M, an invariant every rule keeps, which is 1 for the unit (balanced() is the other).
long twice_measure(const Structure& s);  // 2M: 1 -> 2, bot -> 0, -bot -> 2, other atoms 1, times of k: sum - 2(k-1)
// Balanced and of measure 1, as the unit is: what a derivable structure must be.
bool has_unit_invariants(const Structure& s);

struct Bot_counts {  // a -bot goes only with a bot (ai), a bot also alone (u1) or with a 1
  long bots = 0, negated_bots = 0;
};
Bot_counts count_bots(const Structure& s);  // the bots and -bots at any depth

}  // namespace Prove
