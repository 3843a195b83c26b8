#pragma once

// The proof structure the sequent search prunes with; only the search's own sources include this.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "search/sequent.h"

namespace Prove {

// The proof structure of a sequent: its formulas as trees of occurrences, with the axiom links that
// no choice avoids: of a name with one occurrence of each sign, and of an atom with one partner left
// that closes no cycle. Contracted as it grows: the ends of a link or of a times edge merge, and a par
// merges with the one part that all its premises lead to. A link, or a premise of a par, within one
// part closes a cycle that some switching keeps, and every proof's structure is acyclic in every
// switching, whatever its units. Without units and with every atom linked, the structure is a proof
// net exactly when it contracts to one part. Parts may carry a label, the side of a split they
// belong to: a link never joins two labels, and a part with a label passes it on when it merges.
class Sequent_prover::Net {
 public:
  // The formulas as separate trees; root i is node i.
  Net(const Sequent_prover& prover, const std::vector<Id>& roots);

  static constexpr std::int32_t no_label = -1;

  // Adds the links no choice avoids and contracts; false when a cycle closes.
  bool contract();

  std::uint32_t part(std::uint32_t node) { return find(node); }
  std::size_t size() const { return m_part.size(); }  // nodes
  std::int32_t label(std::uint32_t node) { return m_label[find(node)]; }
  bool set_label(std::uint32_t node, std::int32_t label) {  // false when the part has another
    std::int32_t& own = m_label[find(node)];
    if (own != no_label && own != label) return false;
    if (own == no_label) own = label, m_settled = false;
    return true;
  }

  bool link(std::uint32_t x, std::uint32_t y);  // the axiom link of two atoms; false when it closes a cycle

  // Incorrect on a cycle, and where the parts can no longer come together (see connectable()).
  Net_verdict verdict();

 private:
  struct Par {
    std::uint32_t node, first, count;  // its premises: m_premises[first, first + count); count 0 once merged
  };
  struct Name {
    std::uint32_t first, negated, end;  // its atoms in m_atoms: positive [first, negated), negated [negated, end)
    std::uint32_t open;                 // of those, not yet linked
  };

  std::uint32_t node() {
    m_part.push_back(static_cast<std::uint32_t>(m_part.size()));
    return m_part.back();
  }
  std::uint32_t find(std::uint32_t x) {
    while (m_part[x] != x) x = m_part[x] = m_part[m_part[x]];
    return x;
  }
  bool merge(std::uint32_t a, std::uint32_t b) {  // false when the two parts carry different labels
    a = find(a), b = find(b);
    if (a == b) return true;
    if (m_label[a] != no_label && m_label[b] != no_label && m_label[a] != m_label[b]) return false;
    m_part[a] = b;
    m_settled = false;
    if (m_label[b] == no_label) m_label[b] = m_label[a];
    return true;
  }
  bool may_link(std::uint32_t x, std::uint32_t y) {
    x = find(x), y = find(y);
    return x != y && (m_label[x] == no_label || m_label[y] == no_label || m_label[x] == m_label[y]);
  }
  // Whether the parts can still come together into one: joined where a name has unlinked atoms in
  // both, and where an open par meets the one group all its premises lead to (at once while bots are
  // left), they form groups that only the bots' jumps can join, each bot two groups at most.
  bool connectable();
  // Links each atom of the name that has exactly one partner outside its own part: 1 when it linked
  // some, 0 when none, -1 when an atom has no partner left.
  int link_forced(Name& n);

  std::vector<std::uint32_t> m_part;      // union-find over the occurrences
  std::vector<Par> m_pars;
  std::vector<std::uint32_t> m_premises;
  std::vector<std::uint32_t> m_atoms;     // the atoms' nodes, by name, positive before negated
  std::vector<Name> m_names;
  std::vector<std::uint8_t> m_linked;     // per atom in m_atoms
  std::vector<std::int32_t> m_label;      // per part
  bool m_units = false;
  std::uint32_t m_bots = 0;
  bool m_settled = false;  // contracted, and nothing merged, linked or labelled since
};

}  // namespace Prove
