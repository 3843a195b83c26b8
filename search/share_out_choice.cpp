#include "search/share_out.h"

#include <algorithm>
#include <climits>
#include <cstdint>


namespace Prove {

template <class Item, class Eligible>
std::size_t Share_out::fittest(const State& s, std::size_t i, std::size_t count, const Item& item,
                               const Eligible& eligible) {
  std::size_t best = 0;
  std::int32_t best_fit = INT32_MIN;
  for (std::size_t j = 0; j < count; ++j) {
    std::size_t k = item(j);
    if (!eligible(k)) continue;
    const std::int32_t noise = m_context.options.fit_noise;
    std::int32_t f = fit(s, k, i) * noise + static_cast<std::int32_t>(m_context.noise.draw() % noise);
    if (f > best_fit) best_fit = f, best = k;
  }
  return best;
}

bool Share_out::choose(const State& s, Question& q) {
  std::size_t &k_out = q.k, &i_out = q.i;
  bool& place_first = q.place_first;
  q.close = false;
  // The side and name with fewest suppliers, first in order; the kept supply counts them. Each
  // supplier of each need draws its noise in that order, the chosen need's between the others'.
  place_first = true;
  std::size_t best = SIZE_MAX, best_l = 0, before = 0, drawn = 0;
  for (std::size_t i = 0; i < M; ++i)
    each_lacking(s, i, [&](std::uint32_t l) {
      std::int32_t need = s.net_charge[i * L + l];
      std::size_t suppliers = s.supply[i * 2 * L + 2 * l + (need > 0 ? 0 : 1)].items;
      if (suppliers < best) best = suppliers, i_out = i, best_l = l, before = drawn;
      drawn += suppliers;
      return false;
    });
  if (best != SIZE_MAX) {
    m_context.noise.skip(before);
    std::int32_t need = s.net_charge[i_out * L + best_l];
    const std::uint32_t* holders = m_holders.data() + m_first_holder[best_l];
    k_out = fittest(s, i_out, m_first_holder[best_l + 1] - m_first_holder[best_l], [&](std::size_t j) { return holders[j]; },
                    [&](std::size_t k) { return open(s, k, i_out) && remedy(k, best_l, need) != 0; });
    m_context.noise.skip(drawn - before - best);
    return true;
  }
  // No side lacks a name: a side whose measure is not yet 1 takes an item that brings it nearer, the
  // side with fewest such items first, and of them the one that best keeps the side balanced.
  auto nearer = [&](std::size_t k, std::size_t i) {
    return open(s, k, i) && m_twice[k] != 0 && (m_twice[k] < 0) == (s.twice[i] > 2);
  };
  best = SIZE_MAX;
  for (std::size_t i = 0; i < M; ++i) {
    if (s.twice[i] == 2) continue;
    std::size_t suppliers = 0;
    for (std::size_t k = 0; k < K; ++k) suppliers += nearer(k, i);
    if (suppliers < best) best = suppliers, i_out = i;
  }
  if (best != SIZE_MAX && best > 0) {
    k_out = fittest(s, i_out, K, [](std::size_t k) { return k; }, [&](std::size_t k) { return nearer(k, i_out); });
    return true;
  }
  // No side lacks anything: the side that holds least, and whether it takes no more. A side closed
  // as soon as it may be is proved as it stands, small and cheap, and leaves the rest together for
  // the side that goes on; a side given more than it needs only borrows, from that side, formulas
  // whose absence there is found out late and at great cost. Should the closed side fail, the best
  // fitting item open to it is the first it is given, and then the next. With every side balanced,
  // the item that fits a side best is the one least out of balance itself. Closed one item at a
  // time instead, the worst fitting barred first, a side took a question per item.
  std::size_t fewest = SIZE_MAX;
  for (std::size_t i = 0; i < M; ++i) {
    auto held = static_cast<std::size_t>(s.held[i]);
    if (held >= fewest) continue;
    auto is_open = [&](std::uint32_t k) { return open(s, k, i); };
    if (!m_context.options.close_at_once) {
      auto worst = std::find_if(m_most_uneven.begin(), m_most_uneven.end(), is_open);
      if (worst != m_most_uneven.end()) fewest = held, k_out = *worst, i_out = i, place_first = false;
      continue;
    }
    auto best_fit = std::find_if(m_most_uneven.rbegin(), m_most_uneven.rend(), is_open);
    if (best_fit != m_most_uneven.rend()) fewest = held, k_out = *best_fit, i_out = i;
  }
  q.close = m_context.options.close_at_once && fewest != SIZE_MAX && s.held[i_out] >= s.least_held[i_out];
  return fewest != SIZE_MAX;
}

std::int32_t Share_out::fit(const State& s, std::size_t k, std::size_t i) const {
  std::int32_t gain = 0;
  for (const Local& c : charges_of(k)) {
    std::int32_t v = s.net_charge[i * L + c.name], w = v + c.positive - c.negated;
    gain += (v < 0 ? -v : v) - (w < 0 ? -w : w);
  }
  return gain;
}

}  // namespace Prove
