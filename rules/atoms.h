#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// Calls f on every atom of s, at any depth, left to right.
template <class F>
void for_each_atom(const Structure& s, F&& f) {
  if (s.is_atom()) return f(s);
  for (const Structure& e : s.elements()) for_each_atom(e, f);
}

Structure dual_atom(const Structure& atom);                // 1 <-> bot, a -> -a, -a -> a
std::vector<Structure> atoms_of(const Structure& s);       // the atoms at any depth, sorted, no repeats
std::vector<Structure> dual_atoms_of(const Structure& s);  // their duals, sorted, no repeats
bool meet(const std::vector<Structure>& a, const std::vector<Structure>& b);  // two sorted lists share an atom
bool interacts(const Structure& r, const Structure& x);    // an atom of r is the dual of an atom of x

using Atom_counts = std::map<std::string, std::pair<long, long>>;  // name -> (positive, negated) occurrences

void count_atoms(const Structure& s, Atom_counts& counts);  // adds the atoms of s, the units aside
// For each atom name other than 1 and bot, as many positive as negated occurrences: every rule keeps it.
bool balanced(const Structure& s);

}  // namespace Prove
