#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "search/tag.h"
#include "search/options.h"
#include "search/trail.h"
#include "search/verdict.h"

namespace Prove {

// The proof structure of a sequent of MLL with units: its formulas as trees of occurrences, the
// axiom links of atoms of one name and both signs, and the jumps of its bots. Contracted as it
// grows: the ends of a link, of a times edge or of a jump merge, and a par merges with the one part
// that all its premises lead to. A link, or a premise of a par, within one part closes a cycle that
// some switching keeps, and every proof's structure is acyclic in every switching, whatever its
// units. So do two pars not yet merged, each with a premise edge between the same two parts: a
// switching that keeps both edges is a cycle of length 2; and a link between two parts that a
// premise edge joins would close one, so it is never a choice. An atom with one partner left
// outside its own part is linked to it at once. With every atom linked and every bot jumped, the
// structure is a proof net exactly when it contracts to one part. Parts may carry a label, the side
// of a split they belong to: a link never joins two labels, and a part with a label passes it on
// when it merges. Every change may be written to a trail, which takes the structure back.
// Its members live in: search/proof_structure_build.cpp, building it (begin(), finish());
// search/proof_structure_pars.cpp, the pars' premise edges, their merging and the switching-cycle
// test; search/proof_structure.cpp, the rest.
class Proof_structure {
 public:
  struct Shape {  // a node of the formulas' trees, as the structure reads it
    Tag kind;
    bool negated;        // an atom's
    std::uint32_t name;  // an atom's, below the count of names given
    std::span<const std::uint32_t> children;
  };
  // Which names are asked again for forced links as the structure contracts. Touched: those of the
  // parts that merged or took a label, and none with more than Settings::forced_most_atoms unlinked
  // atoms of a sign, which are rarely forced and costly to ask; the edges are seen before and after. Every_name: all of them,
  // the edges seen anew each round, until a round changes nothing.
  enum class Contraction : std::uint8_t { Touched, Every_name };
  struct Settings {
    bool two_cycles = true;  // whether cycles of two premise edges are looked for
    Contraction contraction = Contraction::Touched;
    bool breadth_first = false;  // the occurrences numbered level by level; else as a walk with a stack meets them
    // Whether every contraction ends with the exact test for a cycle that some switching keeps
    // (search/switching_cycles.h), beyond those of two edges.
    bool switching_cycles = false;
    std::uint32_t forced_most_atoms = Options{}.forced_most_atoms;  // see Contraction::Touched
  };
  static constexpr std::int32_t no_label = -1;
  static constexpr std::uint32_t none = UINT32_MAX;

  // The trees below the roots, each read through shape(id), with about `nodes` occurrences in all.
  // Root i is node i; the occurrences are numbered parents before children, a node's children side
  // by side as the walk reaches it.
  template <class Shape_of>
  Proof_structure(std::span<const std::uint32_t> roots, std::size_t name_count, std::size_t nodes, const Shape_of& shape,
                  Settings settings);

  // From now on every change is written to the trail, which can take the structure back; only while
  // no names wait to be asked about again (as after contract()) may it be taken back.
  void record_to(Trail* trail) { m_trail = trail; }
  void forget_queue() { m_queue.clear(); }  // after being taken back: the names' flags came back with it

  // Adds the links no choice avoids and contracts; false when a cycle closes.
  bool contract();
  // Whether the parts can still come together into one: joined where a name has unlinked atoms in
  // both, and where an open par meets the one group all its premises lead to (at once while bots are
  // left), they form groups that only the bots' jumps can join, each bot two groups at most.
  bool connectable();
  // Not_derivable on a cycle, and where the parts can no longer come together; Unknown while there
  // are units or unlinked atoms.
  Verdict verdict();
  bool is_one_part();

  std::uint32_t part(std::uint32_t node) { return find(node); }
  std::size_t size() const { return m_part.size(); }  // nodes, those that times edges join counted once
  std::int32_t label(std::uint32_t node) { return m_parts[find(node)].label; }
  bool set_label(std::uint32_t node, std::int32_t label);  // false when the part has another

  // The axiom link of two atoms that stand as roots; false when it closes a cycle.
  bool link(std::uint32_t x, std::uint32_t y);

  // The atoms, by name in the order of their numbers, positive before negated, each group in the
  // order of its occurrences.
  struct Name {
    std::uint32_t first, negated, end;  // its atoms: positive [first, negated), negated [negated, end)
    std::uint32_t open;                 // of those, not yet linked
    bool queued;                        // to be asked about again
  };
  const std::vector<Name>& names() const { return m_names; }
  std::size_t atom_count() const { return m_atoms.size(); }
  std::size_t open_atoms() const { return m_open_atoms; }
  bool is_linked(std::uint32_t atom) const { return m_atoms[atom].partner != none; }
  std::uint32_t partner(std::uint32_t atom) const { return m_atoms[atom].partner; }
  std::uint32_t occurrence(std::uint32_t atom) const { return m_atoms[atom].occurrence; }
  std::uint32_t atom_part(std::uint32_t atom) { return find(m_atoms[atom].part); }
  bool link_atoms(std::uint32_t a, std::uint32_t b);  // false when it closes a cycle or joins two labels
  // Whether atoms of the two parts may be linked: other parts, labels that agree, no premise edge
  // between them.
  bool may_join(std::uint32_t x, std::uint32_t y) const {
    return x != y &&
           (m_parts[x].label == no_label || m_parts[y].label == no_label || m_parts[x].label == m_parts[y].label) &&
           !joined_by_premise(x, y);
  }

  std::uint32_t open_bot() const;  // the first bot not yet jumped, or none
  std::uint32_t bot_part(std::uint32_t bot) { return find(m_bots[bot]); }
  void jump(std::uint32_t bot, std::uint32_t part);  // bot to a node of another part

 private:
  struct Par {
    std::uint32_t node, first, count;  // its premises: m_premises[first, first + count); count 0 once merged
  };
  struct Edge {  // from a par not yet merged to one of its premises, between their parts, lower part first
    std::uint32_t low, high, par;
    auto operator<=>(const Edge&) const = default;
  };
  struct Atom {
    std::uint32_t part;        // the node of the part it began in
    std::uint32_t occurrence;  // its number among the occurrences
    std::uint32_t name;        // in m_names
    std::uint32_t partner;     // the atom it is linked to, or none
    std::uint32_t next;        // the next in the ring of its part's atoms
  };
  struct Part {  // of a part, at its node
    std::uint32_t ring;   // an atom of its ring, none when it has no atoms
    std::uint32_t atoms;  // in its ring
    std::int32_t label;
  };

  struct Build {  // scratch kept from one structure to the next: structures are built many times a second
    std::vector<std::pair<std::uint32_t, std::uint32_t>> walk;   // id, its node
    std::vector<std::pair<std::uint32_t, std::uint32_t>> atoms;  // name << 1 | negated, node
    std::vector<std::uint32_t> start, next, kept;
  };
  static Build& scratch();              // this thread's
  Build& begin(std::size_t nodes);      // the scratch cleared, and room for the nodes
  void finish(std::size_t name_count);  // the atoms by name, and every node that times edges join as one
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
  bool merge(std::uint32_t a, std::uint32_t b);  // false when the two parts carry different labels
  bool pair(std::uint32_t a, std::uint32_t b);   // links two unlinked atoms, asking no name again
  void touch(std::uint32_t part);  // asks again about the names of the part's unlinked atoms
  void ask_again(std::uint32_t name) {
    if (m_contraction == Contraction::Touched && !m_names[name].queued)
      put(m_names[name].queued, true), m_queue.push_back(name);
  }
  template <class T>
  void put(T& at, T value) {  // on the trail, when there is one
    write(m_trail, at, value);
  }
  // Whether a premise edge joins the two parts, as the edges were last noted; parts only grow, so
  // an edge between two parts that are still whole is still there.
  bool joined_by_premise(std::uint32_t x, std::uint32_t y) const {
    if (m_first_neighbour.empty()) return false;
    for (std::uint32_t i = m_first_neighbour[x]; i < m_first_neighbour[x + 1]; ++i)
      if (m_neighbours[i] == y) return true;
    return false;
  }
  // The premise edges of the pars not yet merged, into m_edges: false on a premise in its par's own
  // part, or on two edges of different pars between the same two parts.
  bool note_premise_edges();
  bool switching_cycle() const;  // on the premise edges as last noted: see Settings::switching_cycles
  // Merges each par whose premises all lead to one part with it: whether any merged; false on a cycle.
  bool merge_pars(bool& merged);
  // What link_forced did: linked none, linked some, or met an atom with no partner left or a link
  // that closes a cycle or joins two labels.
  enum class Forced : std::uint8_t { None, Linked, Conflict };
  // Links each atom of the name that has exactly one partner outside its own part, while no sign has
  // more than `most` unlinked.
  Forced link_forced(std::uint32_t name, std::uint32_t most);
  bool contract_touched();
  bool contract_every_name();

  std::vector<std::uint32_t> m_part;  // union-find over the occurrences, those that times edges join as one
  std::vector<Part> m_parts;          // per node: what its part holds while it is the part's own
  std::vector<Par> m_pars;
  std::vector<std::uint32_t> m_premises;
  std::vector<Edge> m_edges;  // sorted: the premise edges when last noted
  std::vector<std::uint32_t> m_first_neighbour, m_neighbours;  // per part: the parts those edges join it to
  std::vector<Atom> m_atoms;  // by name, positive before negated, each group in the order of occurrences
  std::vector<Name> m_names;
  std::vector<std::uint32_t> m_bots;      // their nodes, in the order of occurrences
  std::vector<std::uint8_t> m_bot_open;   // per bot: not yet jumped
  std::vector<std::uint32_t> m_queue;     // names to ask about again: something that bears on their links changed
  std::uint32_t m_open_atoms = 0;
  std::uint32_t m_open_bots = 0;
  bool m_two_cycles;  // whether cycles of two premise edges are looked for
  bool m_switching_cycles;
  Contraction m_contraction;
  std::uint32_t m_forced_most_atoms;
  bool m_units = false;
  bool m_settled = false;  // contracted, and nothing merged, linked, jumped or labelled since
  Trail* m_trail = nullptr;
};

template <class Shape_of>
Proof_structure::Proof_structure(std::span<const std::uint32_t> roots, std::size_t name_count, std::size_t nodes,
                                 const Shape_of& shape, Settings settings)
    : m_two_cycles(settings.two_cycles), m_switching_cycles(settings.switching_cycles), m_contraction(settings.contraction),
      m_forced_most_atoms(settings.forced_most_atoms) {
  Build& build = begin(nodes);
  auto& walk = build.walk;
  for (std::uint32_t id : roots) walk.push_back({id, node()});
  for (std::size_t next = 0; next < walk.size();) {  // a queue, or a stack whose next stays 0
    auto [id, at] = settings.breadth_first ? walk[next++] : walk.back();
    if (!settings.breadth_first) walk.pop_back();
    Shape s = shape(id);
    if (s.kind == Tag::One || s.kind == Tag::Bot) m_units = true;
    if (s.kind == Tag::Bot) m_bots.push_back(at);
    if (s.kind == Tag::Literal) build.atoms.push_back({s.name << 1 | s.negated, at});
    if (s.kind == Tag::Par) m_pars.push_back({at, static_cast<std::uint32_t>(m_premises.size()), 0});
    for (std::uint32_t c : s.children) {
      std::uint32_t below = node();
      if (s.kind == Tag::Times)
        m_part[below] = at;  // a times edge stays in every switching
      else
        m_premises.push_back(below), ++m_pars.back().count;
      walk.push_back({c, below});
    }
  }
  finish(name_count);
}

}  // namespace Prove
