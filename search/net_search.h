#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "search/noise.h"
#include "search/proof_structure.h"
#include "search/trail.h"
#include "search/verdict.h"

namespace Prove {

// A search for a proof net of a sequent of MLL with units: for the axiom links of its atoms and the
// jumps of its bots, on its proof structure (search/proof_structure.h), contracted after each
// choice with every name asked for forced links. The structure's pruning is sound, and a complete
// linking that contracts to one part is a proof net: the search tries every linking that pruning
// leaves, so finding none refutes the sequent. The atom with fewest partners goes first, a seed
// orders the partners tried, and the bots jump once every atom is linked. A choice that failed is
// taken back through the trail of what it wrote.
// Learning, each failure is explained by the fewest latest choices that still fail when made alone on
// a copy of the structure as built: that set of links is in no proof net, a clause kept. A clause with
// all links but one made rules the last out, and a failed choice whose explanation holds none of its
// own depth's link sends the search straight back to the latest depth it holds. An atom with every
// partner failed or ruled out is explained by the union of their explanations, so every linking that no
// clause rules out is still tried, and finding none still refutes.
class Net_search {
 public:
  using Clauses = std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>>;  // each a set of links, by atom
  struct Node {
    Tag kind;
    std::uint32_t name;  // an atom's
    bool negated;        // an atom's
    std::vector<std::uint32_t> children;
  };

  // The sequent's formulas as trees: the roots are the nodes [0, roots), and the rest follow level
  // by level, each node's children side by side, as the structure numbers them breadth first.
  // `two_cycles`: whether cycles of two premise edges, or of a premise edge and a link, are looked for;
  // `switching_cycles`: whether every cycle that some switching keeps is (search/switching_cycles.h).
  // `learning`: whether failures are explained and learnt from, as above, keeping clauses of at most
  // `most_links` links, each failure made again weighing `replay_steps` steps.
  Net_search(const std::vector<Node>& nodes, std::size_t roots, bool two_cycles = true, bool switching_cycles = false,
             bool learning = false, std::size_t most_links = 12, std::size_t replay_steps = 1);
  Net_search(const Net_search&) = delete;  // the structure writes to its own trail
  Net_search& operator=(const Net_search&) = delete;

  // Looks for a proof net within `steps`; when found, partner() gives each atom's link.
  Verdict find(std::size_t steps, std::uint64_t seed, std::chrono::steady_clock::time_point deadline);
  std::uint32_t partner(std::uint32_t atom_node) const { return m_found[atom_node]; }  // after a net was found
  std::size_t steps() const { return m_steps; }  // taken by every find() so far
  void keep(Clauses clauses);  // learnt by an earlier search of the same sequent, kept from now on
  Clauses& clauses() { return m_clauses; }  // learnt so far, those kept first
  std::size_t atoms() const { return m_structure.atom_count(); }
  std::size_t pairs() const;  // of atoms that may be linked: per name, positive ones times negated ones

 private:
  using Choices = std::vector<std::pair<std::uint64_t, std::uint32_t>>;  // in the seed's order

  static Proof_structure structure_of(const std::vector<Node>& nodes, std::size_t roots, bool two_cycles, bool switching_cycles);
  Verdict search(std::size_t depth);
  Verdict jump(std::size_t depth);  // with every atom linked: the next bot to each part in turn, or the end
  // The unlinked atom with fewest partners outside its part, and those partners into m_candidates.
  std::uint32_t choose();
  Verdict try_each(Choices& choices, std::size_t depth, bool link, std::uint32_t from);  // each choice in turn
  Verdict learn_each(std::uint32_t atom, std::size_t depth);  // each partner in turn, learning from each failure

  using Link = std::pair<std::uint32_t, std::uint32_t>;  // two atoms, the lower first
  using Depths = std::vector<std::uint32_t>;             // of choices, ascending
  static constexpr Link no_link{Proof_structure::none, Proof_structure::none};
  static Link link_of(std::uint32_t a, std::uint32_t b) { return a < b ? Link{a, b} : Link{b, a}; }
  // Whether the choices at `depths` and the link `extra` (or no_link) fail on the copy as built.
  bool fails(const Depths& depths, Link extra);
  // The fewest latest of the first `made` choices that fail with `extra`, failing with all of them;
  // `last_needed`: the first made - 1 alone are known not to fail.
  Depths explain(std::size_t made, Link extra, bool last_needed);
  void learn(const Depths& depths, Link extra);  // kept as a clause
  static void join(Depths& into, Depths::const_iterator first, Depths::const_iterator last);  // the union, ascending
  void add(std::vector<Link> clause);            // indexed
  bool is_violated(Proof_structure& structure) const;  // some clause with every link made
  bool is_ruled_out(std::uint32_t a, std::uint32_t b) const;  // linking them makes some clause's every link
  Choices& choices(std::size_t depth);
  bool tick();  // false once the steps or the time have run out

  Proof_structure m_structure;
  Trail m_trail;
  bool m_learning;
  std::size_t m_most_links, m_replay_steps;
  std::optional<Proof_structure> m_replay;  // learning: the copy each explanation is tried on
  Trail m_replay_trail;
  std::vector<Link> m_made;                       // per depth: the link chosen there
  bool m_jumping = false;                         // every atom linked: the bots' jumps are not explained
  Depths m_conflict;                              // after a failure: its explanation
  std::deque<Depths> m_unions;                    // per depth: the explanations of its partners' failures
  Clauses m_clauses;                              // learnt: no proof net holds every link of one
  std::vector<std::vector<std::uint32_t>> m_of_atom;  // per atom: the clauses with a link of it
  std::vector<std::vector<std::uint32_t>> m_watched;  // per atom: the clauses whose last link starts at it
  std::deque<Choices> m_choices;       // per depth of the search: the choices left there
  std::vector<std::uint32_t> m_found;  // per node: the atom node it is linked to, once a net is found
  std::vector<std::uint32_t> m_partners, m_candidates;             // scratch
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_open[2];  // scratch: a name's unlinked atoms and their parts
  std::size_t m_nodes;
  std::size_t m_steps = 0, m_end = 0;
  Noise m_noise;
  std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace Prove
