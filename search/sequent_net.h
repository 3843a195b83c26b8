#pragma once

// The proof structure the sequent search prunes with; only the search's own sources include this.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

#include "search/formulas.h"
#include "search/trail.h"
#include "search/verdict.h"

namespace Prove {

// The proof structure of a sequent: its formulas as trees of occurrences, with the axiom links that
// no choice avoids: of a name with one occurrence of each sign, and of an atom with one partner left
// that closes no cycle. Contracted as it grows: the ends of a link or of a times edge merge, and a par
// merges with the one part that all its premises lead to. A link, or a premise of a par, within one
// part closes a cycle that some switching keeps, and every proof's structure is acyclic in every
// switching, whatever its units. So do two pars not yet merged, each with a premise edge between the
// same two parts: a switching that keeps both edges is a cycle of length 2; and a link between two
// parts that a premise edge joins would close one, so it is never a choice. Without units and with
// every atom linked, the structure is a proof net exactly when it contracts to one part. Parts may carry a label, the side of a split they
// belong to: a link never joins two labels, and a part with a label passes it on when it merges.
// A name's forced links are looked for again only when something that bears on them has changed:
// one of its atoms linked, or a part holding one of its unlinked atoms merged or labelled.
class Net {
 public:
  // The formulas as separate trees; root i is node i.
  // `two_cycles`: whether cycles of two premise edges are looked for.
  Net(const Formulas& formulas, bool two_cycles, const std::vector<Id>& roots);

  static constexpr std::int32_t no_label = -1;

  // From now on every change is written to the trail, which can take the structure back; only while
  // no names wait to be asked about again (as after contract()) may it be taken back.
  void record_to(Trail* trail) { m_trail = trail; }
  void forget_queue() { m_queue.clear(); }  // after being taken back: the names' flags came back with it

  // Adds the links no choice avoids and contracts; false when a cycle closes.
  bool contract();

  std::uint32_t part(std::uint32_t node) { return find(node); }
  std::size_t size() const { return m_part.size(); }  // nodes, those that times edges join counted once
  std::int32_t label(std::uint32_t node) { return m_label[find(node)]; }
  bool set_label(std::uint32_t node, std::int32_t label) {  // false when the part has another
    std::uint32_t part = find(node);
    std::int32_t& own = m_label[part];
    if (own != no_label && own != label) return false;
    if (own == no_label) put(own, label), put(m_settled, false), touch(part);
    return true;
  }

  // The axiom link of two atoms that stand as roots; false when it closes a cycle.
  bool link(std::uint32_t x, std::uint32_t y);

  // Incorrect on a cycle, and where the parts can no longer come together (see connectable()).
  Verdict verdict();

 private:
  struct Par {
    std::uint32_t node, first, count;  // its premises: m_premises[first, first + count); count 0 once merged
  };
  struct Edge {  // from a par not yet merged to one of its premises, between their parts, lower part first
    std::uint32_t low, high, par;
    auto operator<=>(const Edge&) const = default;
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
    while (m_part[x] != x) {
      std::uint32_t up = m_part[m_part[x]];
      put(m_part[x], up);
      x = up;
    }
    return x;
  }
  bool merge(std::uint32_t a, std::uint32_t b) {  // false when the two parts carry different labels
    a = find(a), b = find(b);
    if (a == b) return true;
    std::int32_t la = m_label[a], lb = m_label[b];
    if (la != no_label && lb != no_label && la != lb) return false;
    // Which pairs of atoms may be linked changes across the two parts, and where a part takes the
    // other's label, between its atoms and the parts of other labels.
    touch(la == no_label && lb != no_label ? a : lb == no_label && la != no_label ? b : m_atom_count[a] <= m_atom_count[b] ? a : b);
    if (m_ring[a] != none) {
      if (m_ring[b] == none) {
        put(m_ring[b], m_ring[a]);
      } else {  // one ring of the two
        std::uint32_t next_a = m_next_atom[m_ring[a]], next_b = m_next_atom[m_ring[b]];
        put(m_next_atom[m_ring[a]], next_b), put(m_next_atom[m_ring[b]], next_a);
      }
    }
    put(m_atom_count[b], m_atom_count[b] + m_atom_count[a]);
    put(m_part[a], b);
    put(m_settled, false);
    if (lb == no_label) put(m_label[b], la);
    return true;
  }
  // Asks again about the names of the part's unlinked atoms.
  void touch(std::uint32_t part) {
    std::uint32_t first = m_ring[part];
    if (first == none) return;
    std::uint32_t i = first;
    do {
      if (!m_linked[i]) ask_again(m_name_of[i]);
      i = m_next_atom[i];
    } while (i != first);
  }
  void ask_again(std::uint32_t name) {
    if (!m_queued[name]) put(m_queued[name], std::uint8_t{1}), m_queue.push_back(name);
  }
  template <class T>
  void put(T& at, T value) {
    write(m_trail, at, value);
  }
  bool may_link(std::uint32_t x, std::uint32_t y) {
    x = find(x), y = find(y);
    return x != y && (m_label[x] == no_label || m_label[y] == no_label || m_label[x] == m_label[y]) &&
           !joined_by_premise(x, y);
  }
  // Whether a premise edge joins the two parts, as m_edges last saw them; parts only grow, so an
  // edge between two parts that are still whole is still there.
  bool joined_by_premise(std::uint32_t x, std::uint32_t y) const {
    Edge low{std::min(x, y), std::max(x, y), 0};
    auto at = std::lower_bound(m_edges.begin(), m_edges.end(), low);
    return at != m_edges.end() && at->low == low.low && at->high == low.high;
  }
  // The premise edges of the pars not yet merged, into m_edges: false on a premise in its par's own
  // part, or on two edges of different pars between the same two parts.
  bool note_premise_edges();
  // Merges each par whose premises all lead to one part with it: whether any merged; false on a cycle.
  bool merge_pars(bool& merged);
  // Whether the parts can still come together into one: joined where a name has unlinked atoms in
  // both, and where an open par meets the one group all its premises lead to (at once while bots are
  // left), they form groups that only the bots' jumps can join, each bot two groups at most.
  bool connectable();
  // Links each atom of the name that has exactly one partner outside its own part: 1 when it linked
  // some, 0 when none, -1 when an atom has no partner left.
  int link_forced(Name& n);

  static constexpr std::uint32_t none = UINT32_MAX;

  std::vector<std::uint32_t> m_part;      // union-find over the occurrences, those that times edges join as one
  std::vector<Par> m_pars;
  std::vector<std::uint32_t> m_premises;
  std::vector<Edge> m_edges;  // sorted: the premise edges when last contracted
  // Per atom, by name, positive before negated: the node of the part it began in (a root's is itself).
  std::vector<std::uint32_t> m_atoms;
  std::vector<Name> m_names;
  std::vector<std::uint8_t> m_linked;     // per atom in m_atoms
  std::vector<std::uint32_t> m_name_of;   // per atom: its name in m_names
  std::vector<std::uint32_t> m_next_atom;  // per atom: the next in the ring of its part's atoms
  std::vector<std::uint32_t> m_ring;      // per part: an atom of its ring, none when it has no atoms
  std::vector<std::uint32_t> m_atom_count;  // per part: its atoms
  std::vector<std::uint32_t> m_queue;     // names to ask about again: something that bears on their links changed
  std::vector<std::uint8_t> m_queued;     // per name
  std::vector<std::int32_t> m_label;      // per part
  bool m_two_cycles;  // whether cycles of two premise edges are looked for
  bool m_units = false;
  std::uint32_t m_bots = 0;
  bool m_settled = false;  // contracted, and nothing merged, linked or labelled since
  Trail* m_trail = nullptr;
};

}  // namespace Prove
