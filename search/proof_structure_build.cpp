/*
 * Turns what the constructor's walk gathers into the tables the structure works on. begin()
 * empties the scratch and reserves room, the walk then fills scratch and members, and finish()
 * groups the atoms, gives the nodes joined by times edges one new number and rewrites every stored
 * node to it. The scratch is shared by all constructions on a thread, so one must end before the
 * next begins.
 */
#include "search/proof_structure.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Prove {

Proof_structure::Build& Proof_structure::scratch() {
  thread_local Build build;
  return build;
}

Proof_structure::Build& Proof_structure::begin(std::size_t nodes) {
  Build& build = scratch();
  // The other scratch vectors need no clearing, since finish() overwrites them in full.
  build.walk.clear(), build.atoms.clear();
  m_part.reserve(nodes);
  build.walk.reserve(nodes);
  build.atoms.reserve(nodes);
  m_premises.reserve(nodes);
  m_pars.reserve(nodes);
  return build;
}

void Proof_structure::finish(std::size_t name_count) {
  auto& [walk, atoms, start, next, kept] = scratch();
  // The atoms by name and sign, each group in the order of its nodes.
  std::size_t keys = 2 * name_count;
  // A counting sort: two positive atoms and one negated of name 0 give start = 0, 2, 3, so its
  // groups are [0, 2) and [2, 3).
  start.assign(keys + 1, 0);
  for (const auto& [key, at] : atoms) ++start[key + 1];
  for (std::size_t key = 0; key < keys; ++key) start[key + 1] += start[key];
  next.assign(start.begin(), start.end() - 1);
  m_atoms.resize(atoms.size());
  for (const auto& [key, at] : atoms) m_atoms[next[key]++] = Atom{at, at, 0, none, 0};
  auto by_node = [](const Atom& a, const Atom& b) { return a.occurrence < b.occurrence; };
  for (std::size_t key = 0; key < keys; ++key)
    if (start[key + 1] - start[key] > 1) std::sort(m_atoms.begin() + start[key], m_atoms.begin() + start[key + 1], by_node);
  // Names without atoms get no entry, so a position in m_names may differ from the name's number
  // in the shapes.
  for (std::size_t name = 0; 2 * name < keys; ++name)
    if (start[2 * name + 2] > start[2 * name])
      m_names.push_back({start[2 * name], start[2 * name + 1], start[2 * name + 2], start[2 * name + 2] - start[2 * name],
                         m_contraction == Contraction::Touched});
  // The nodes that times edges join are one from the start: each part keeps one node, numbered in
  // the order of the nodes (the roots first, as they were), and the rest are known by their part's.
  kept.resize(m_part.size());
  std::uint32_t parts = 0;
  // A times edge points from a child to its lower-numbered parent, so kept[find(x)] is already set
  // when x is reached. With node 2 joined to node 0 among four nodes, kept is 0, 1, 0, 2.
  for (std::uint32_t x = 0; x < m_part.size(); ++x) kept[x] = m_part[x] == x ? parts++ : kept[find(x)];
  for (Atom& a : m_atoms) a.part = kept[a.part];
  for (std::uint32_t& at : m_premises) at = kept[at];
  for (Par& par : m_pars) par.node = kept[par.node];
  for (std::uint32_t& at : m_bots) at = kept[at];
  m_part.resize(parts);
  for (std::uint32_t x = 0; x < parts; ++x) m_part[x] = x;
  m_parts.assign(parts, Part{none, 0, no_label});
  for (std::uint32_t n = 0; n < m_names.size(); ++n)
    for (std::uint32_t i = m_names[n].first; i < m_names[n].end; ++i) {
      m_atoms[i].name = n;
      Part& part = m_parts[m_atoms[i].part];
      // A part's first atom points to itself, and later ones go in right after it: atoms 4, 7 and
      // 9 form the ring 4, 9, 7, 4.
      m_atoms[i].next = part.ring == none ? i : m_atoms[part.ring].next;
      if (part.ring == none) part.ring = i; else m_atoms[part.ring].next = i;
      ++part.atoms;
    }
  // The names were created with their queued flag set, and ask_again() skips flagged names, so
  // each has to be put in the queue here.
  if (m_contraction == Contraction::Touched)
    for (std::uint32_t n = static_cast<std::uint32_t>(m_names.size()); n-- > 0;) m_queue.push_back(n);
  m_open_atoms = static_cast<std::uint32_t>(m_atoms.size());
  m_open_bots = static_cast<std::uint32_t>(m_bots.size());
  m_bot_open.assign(m_bots.size(), 1);
}

}  // namespace Prove
