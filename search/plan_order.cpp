#include "search/plan_order.h"

#include <functional>
#include <map>
#include <queue>
#include <set>

#include "rules/atoms.h"

namespace Prove {

// Each time the first mover that meets a dual so far: the least index among those a dual has
// reached, found through each atom's movers, so that a long list costs n log n, not a scan per mover.
std::vector<Structure> interacting_order(const Structure& target, std::vector<Structure>& movers, Sequent_prover& prover) {
  std::map<Structure, std::vector<std::size_t>> holding;  // atom -> the movers it is in, ascending
  for (std::size_t i = 0; i < movers.size(); ++i)
    for (const Structure& a : atoms_of(movers[i])) holding[a].push_back(i);
  std::set<Structure> duals;
  std::vector<bool> reached(movers.size(), false);
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> next;
  auto add_duals = [&](const Structure& s) {
    for (const Structure& d : dual_atoms_of(s)) {
      if (!duals.insert(d).second) continue;
      auto found = holding.find(d);
      if (found == holding.end()) continue;
      for (std::size_t i : found->second)
        if (!reached[i]) reached[i] = true, next.push(i);
    }
  };
  add_duals(target);
  std::vector<Structure> order, left;
  while (!next.empty()) {
    prover.check_time();
    order.push_back(movers[next.top()]);
    next.pop();
    add_duals(order.back());
  }
  for (std::size_t i = 0; i < movers.size(); ++i)
    if (!reached[i]) left.push_back(movers[i]);
  movers = std::move(left);
  return order;
}

}  // namespace Prove
