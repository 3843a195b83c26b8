#include "search/policy.h"

#include <algorithm>
#include <utility>

namespace Prove {

std::size_t luby(std::size_t i) {
  for (std::size_t k = 1;; ++k) {
    if (i == (std::size_t{1} << k) - 1) return std::size_t{1} << (k - 1);
    if (i < (std::size_t{1} << k) - 1) return luby(i - (std::size_t{1} << (k - 1)) + 1);
  }
}

// Attempts, each taking its own way among equally good focuses: a long refutation met early does
// not hold up a short proof. No allowance falls below one that grows with the sequent, a few times
// what a proof that makes no wrong turn takes when most links are forced: below that, attempts end
// before they can succeed. Beyond it the allowances grow as luby() does, in one of two ways. Where a
// name has many occurrences, a share-out has many balanced answers and a proof needs more than that
// least allowance: luby()'s multiples of it find one soonest. Where each name has few, attempts of
// the least allowance, with luby()'s allowances only when they grow past it, spend least on
// attempts that have gone wrong: there an attempt that takes the right turns succeeds well within
// the least allowance, and longer ones seldom mend a wrong turn, so every lane takes that way. Where
// names have many occurrences, lanes take turns between the two, the first lane taking the
// multiples. Of lanes side by side, every other one runs the root's own search for a proof net,
// and the others search as they would without it.
Schedule schedule(const Formulas& formulas, const Sequent& sequent, int lane, const Options& options) {
  std::size_t nodes = 0, atoms = 0;
  std::vector<std::uint32_t> names;
  for (Id f : sequent) {
    nodes += formulas[f].nodes;
    for (const Charge& c : formulas[f].charges) {
      atoms += static_cast<std::size_t>(c.positive + c.negated);
      names.push_back(c.name);
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  bool crowded = atoms > options.many_occurrences * names.size();
  return Schedule{std::max(options.first_allowance, options.allowance_per_node * nodes), options.first_allowance,
                  crowded && lane % 2 == 0, lane % 2 == 0, std::max<std::size_t>(1, nodes / options.links_step_nodes)};
}

std::size_t Schedule::allowance(std::size_t attempt) const {
  return multiples ? least * luby(attempt + 1) : std::max(least, unit * luby(attempt + 1));
}

// The first lane's first attempt takes the way a search alone takes, without noise.
Noise attempt_noise(std::size_t attempt, int lane) {
  std::uint64_t seed = attempt + (static_cast<std::uint64_t>(lane) << 32);
  return Noise(seed, attempt * 0x9e3779b97f4a7c15ULL, seed == 0);
}

std::vector<bool> positive_signs(const Formulas& formulas, const std::vector<Id>& focuses) {
  std::vector<std::pair<std::uint32_t, int>> votes;
  for (Id t : focuses)
    for (Id e : formulas[t].elements)
      if (formulas[e].tag == Tag::Literal) votes.push_back({formulas[e].name, formulas[e].negated ? -1 : 1});
  std::sort(votes.begin(), votes.end());
  std::vector<bool> positive(formulas.names(), true);
  for (std::size_t i = 0; i < votes.size();) {
    int sum = 0;
    std::size_t j = i;
    for (; j < votes.size() && votes[j].first == votes[i].first; ++j) sum += votes[j].second;
    positive[votes[i].first] = sum >= 0;
    i = j;
  }
  return positive;
}

// The focuses in an order of the attempt's own. No rank of their shapes did better on big
// derivable structures than chance: ranking the times that share least first made most wrong
// turns, each paid for by a long refutation, and a fresh order per attempt keeps one bad order from
// recurring. What the attempts so far have learnt does better: a focus that was being tried when
// they ran out, often for the times it was tried, most likely leads into a long search again, and
// goes after those that have not.
void Focus_order::sort(std::vector<Id>& focuses, const Noise& noise, std::size_t formulas) {
  if (m_records.size() < formulas) m_records.resize(formulas);
  std::vector<std::pair<std::uint64_t, Id>> order;  // 64 bits wherever size_t is narrower (WebAssembly)
  for (Id t : focuses) {
    const Record& record = m_records[t];
    std::uint64_t behind = std::min<std::uint64_t>(63, m_ran_out_weight * record.ran_out / (record.tried + 1));
    order.push_back({behind << 57 | noise.keyed(t) >> 7, t});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < order.size(); ++i) focuses[i] = order[i].second;
}

}  // namespace Prove
