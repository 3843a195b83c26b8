#pragma once

#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "search/noise.h"
#include "search/verdict.h"

namespace Prove {

// A search for the axiom links of a proof net of MLL with units. The formulas of a sequent are
// trees of nodes; a link joins an atom to an atom of the same name and the other sign, and each bot
// jumps to a node outside its own part. The structure is contracted as links are added: the ends of
// a link, of a times edge or of a jump merge, and a par merges with the one part all its premises
// lead to. A link within one part, or a premise in its par's own part, closes a cycle that some
// switching keeps: no choice that follows can mend it. So do two pars not yet merged with a premise
// edge each between the same two parts, and a link between two parts that a premise edge joins is
// never tried. A complete linking that contracts to one part is a proof net, and a sequent is
// provable exactly when it has one: the search tries every
// linking that pruning leaves, so finding none refutes the sequent. An atom with one partner left
// outside its own part takes it at once, and parts that nothing left can bring together end the
// branch. The atom with fewest partners goes first, a seed orders the partners tried, and the bots
// jump once every atom is linked.
class Linking {
 public:
  static constexpr std::uint32_t none = UINT32_MAX;
  enum class Kind : std::uint8_t { Atom, One, Bot, Par, Times };
  struct Node {
    Kind kind;
    std::uint32_t name;  // an atom's
    bool negated;        // an atom's
    std::vector<std::uint32_t> children;
  };

  // The sequent's formulas as trees: every node that is not one of their roots is one node's child.
  // `two_cycles`: whether cycles of two premise edges, or of a premise edge and a link, are looked for.
  explicit Linking(std::vector<Node> nodes, bool two_cycles = true);

  // Looks for a proof net within `steps`; when found, partner() gives each atom's link.
  Verdict find(std::size_t steps, std::uint64_t seed, std::chrono::steady_clock::time_point deadline);
  std::uint32_t partner(std::uint32_t atom_node) const;  // after a net was found: the node it is linked to
  std::size_t steps() const { return m_steps; }          // taken by every find() so far
  std::size_t atoms() const { return m_atoms.size(); }
  std::size_t pairs() const;  // of atoms that may be linked: per name, positive ones times negated ones

 private:
  struct State {
    std::vector<std::uint32_t> part;     // union-find over the nodes
    std::vector<std::uint32_t> partner;  // per atom (index into m_atoms): the atom it is linked to, or none
    std::vector<std::uint8_t> par_open;  // per par: not yet merged with its premises
    std::vector<std::uint8_t> bot_open;  // per bot: not yet jumped
    std::vector<std::uint32_t> name_unlinked;  // per name: its atoms not yet linked
    std::size_t unlinked = 0;
  };
  struct Name {
    std::vector<std::uint32_t> positive, negated;  // its atoms, as indices into m_atoms
  };
  struct Out_of_steps {};
  struct Frame {  // what one level of the search keeps, reused by the next branch at that level
    State state;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order;  // the choices left, in the seed's order
  };

  struct Edge {  // from a par not yet merged to one of its premises, between their parts, lower part first
    std::uint32_t low, high, par;
    auto operator<=>(const Edge&) const = default;
  };

  static std::uint32_t find(State& s, std::uint32_t x);
  // The premise edges of the pars not yet merged, into m_edges: false on two of different pars
  // between the same two parts.
  bool note_premise_edges(State& s);
  void mark_joined(std::uint32_t own);  // the parts that an edge joins to `own`, as m_edges last saw them
  bool joined(std::uint32_t part) const { return m_two_cycles && m_marked[part] == m_mark; }  // to the part marked
  static bool merge(State& s, std::uint32_t a, std::uint32_t b);  // false when already one part
  bool link(State& s, std::uint32_t a, std::uint32_t b);           // atoms as indices into m_atoms
  // The name's unlinked atoms, with their parts, into m_open by sign; false when there are none.
  bool unlinked(State& s, const Name& n);
  bool propagate(State& s);                                        // false on a cycle or a part cut off
  bool cut_off(State& s);  // the parts can no longer come together
  bool search(State& s, std::size_t depth);
  Frame& frame(std::size_t depth);
  void tick();

  std::vector<Node> m_nodes;
  std::vector<std::uint32_t> m_atoms;     // atom nodes
  std::vector<std::uint32_t> m_atom_of;   // per node: its index in m_atoms, or none
  std::vector<Name> m_names;
  std::vector<std::uint32_t> m_name_of;   // per atom (index into m_atoms): its name's index in m_names
  std::vector<std::uint32_t> m_pars;      // par nodes
  std::vector<std::uint32_t> m_bots;      // bot nodes
  State m_start;
  std::deque<Frame> m_frames;                           // per depth of the search
  std::vector<std::uint32_t> m_group, m_roots, m_partners, m_candidates;  // scratch
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_open[2];  // scratch: unlinked atoms and their parts
  std::vector<Edge> m_edges;  // sorted: the premise edges when the structure was last propagated
  std::vector<std::uint32_t> m_first_neighbour, m_neighbours;  // per part: the parts its edges join it to
  std::vector<std::uint32_t> m_fill;  // scratch: where each part's list goes on while it is written
  std::vector<std::uint32_t> m_marked;  // per part: m_mark when joined to the part marked
  std::uint32_t m_mark = 0;
  bool m_two_cycles;
  std::optional<State> m_found;
  std::size_t m_steps = 0, m_end = 0;
  Noise m_noise;  // orders the partners tried
  std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace Prove
