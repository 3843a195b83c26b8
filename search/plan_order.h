#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

#include "search/plan.h"
#include "search/sequent.h"

namespace Prove {

// An order of `movers` in which each meets a dual of an atom of `target` or of one moved before it,
// 1 and bot duals as dlis has them; the movers that no order reaches are left in `movers`.
std::vector<Structure> interacting_order(const Structure& target, std::vector<Structure>& movers, Sequent_prover& prover);

// The nodes of a list by their formulas: each taken once, the first of its formula first.
class Nodes_by_formula {
 public:
  void add(Sequent_prover::Id f, const Structure& node) { m_nodes[f].push_back(node), ++m_left; }
  Structure take(Sequent_prover::Id f) {
    auto found = m_nodes.find(f);
    if (found == m_nodes.end() || found->second.empty()) throw Plan_stuck{};
    Structure node = found->second.front();
    found->second.pop_front();
    --m_left;
    return node;
  }
  bool empty() const { return m_left == 0; }

 private:
  std::unordered_map<Sequent_prover::Id, std::deque<Structure>> m_nodes;
  std::size_t m_left = 0;
};

}  // namespace Prove
