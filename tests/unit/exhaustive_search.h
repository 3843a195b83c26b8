#pragma once

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/choices.h"
#include "rules/menu.h"
#include "types/structure.h"

namespace Testing {

// Every sequence of the dialogue's choices, remembered by structure: whether one reaches the unit.
// No sequence of choices returns to a structure (each dlis turns pairs of atoms in a par into pairs in a
// times, the other rules remove atoms), so the memory needs no guard against cycles.
class Exhaustive_search {
 public:
  bool derivable(const Types::Structure& s) {
    if (s.is_atom_named("1")) return true;
    if (auto known = m_known.find(s); known != m_known.end()) return known->second;
    bool result = false;
    for (const Prove::Menu_entry& entry : Prove::menu) {
      if (!entry.rule || result) continue;
      for (const Prove::Choice& c : Prove::offered_choices(*entry.rule, s))
        if ((result = derivable(c.result))) break;
    }
    m_known.emplace(s, result);
    return result;
  }

 private:
  std::unordered_map<Types::Structure, bool, Types::Structure_hash> m_known;
};

// A random shape over the atoms, in order, with 2 to 4 elements in each list.
inline Types::Structure random_shape(std::mt19937& random, const std::vector<Types::Structure>& atoms, std::size_t from,
                                     std::size_t count) {
  if (count == 1) return atoms[from];
  std::size_t parts = 2 + random() % std::min<std::size_t>(3, count - 1);
  std::vector<Types::Structure> elements;
  for (std::size_t i = 0; i < parts; ++i) {
    std::size_t rest = parts - i - 1;
    std::size_t take = rest == 0 ? count : 1 + random() % (count - rest);
    elements.push_back(random_shape(random, atoms, from, take));
    from += take;
    count -= take;
  }
  return Types::Structure::compound(random() % 2 ? Types::Kind::Par : Types::Kind::Times, std::move(elements));
}

// Atoms drawn mostly in complementary pairs from the given ones (first and second halves of each
// pair), sometimes alone, and now and then a lone unit.
inline Types::Structure random_structure(std::mt19937& random, int pairs, const std::vector<std::string>& firsts,
                                         const std::vector<std::string>& seconds) {
  std::vector<Types::Structure> atoms;
  auto make = [](const std::string& atom) {
    return atom[0] == '-' ? Types::Structure::neg_atom(atom.substr(1)) : Types::Structure::atom(atom);
  };
  for (int i = 0; i < pairs; ++i) {
    std::size_t k = random() % firsts.size();
    atoms.push_back(make(firsts[k]));
    if (random() % 8) atoms.push_back(make(seconds[k]));
  }
  if (random() % 3 == 0) atoms.push_back(make(random() % 2 ? "1" : "bot"));
  std::shuffle(atoms.begin(), atoms.end(), random);
  return random_shape(random, atoms, 0, atoms.size());
}

}  // namespace Testing
