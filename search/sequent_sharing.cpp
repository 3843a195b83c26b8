#include "search/sequent_sharing.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Prove {

Sequent_prover::Sharing::Sharing(Sequent_prover& prover, Proof_structure net, std::vector<Bundle> bundles, const std::vector<Id>& sides,
                                 std::vector<std::uint32_t> side_roots, std::vector<std::uint32_t> closed)
    : m_prover(prover), m_bases(sides), m_items(std::move(bundles)), m_side_roots(std::move(side_roots)),
      m_closed(std::move(closed)), m_start{std::move(net), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, false, true} {
  for (const Bundle& b : m_items)
    for (Id f : b.members) note_names(f);
  for (Id f : m_bases) note_names(f);
  std::sort(m_names.begin(), m_names.end());
  m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
  K = m_items.size(), M = m_bases.size(), L = m_names.size();
  for (std::size_t l = 0; l < L; ++l) m_prover.m_local_name[m_names[l]] = static_cast<std::uint32_t>(l);
  m_start.left.assign(K, 0);
  m_start.barred.assign(K * M, 0);
  m_start.ways.assign(K, static_cast<std::int32_t>(M));
  std::vector<Local> charges;
  m_first_charge.push_back(0);
  for (std::size_t k = 0; k < K; ++k) {
    charges.clear();
    std::int32_t twice = 0;
    for (Id f : m_items[k].members) {
      local_charges(f, charges);
      twice += m_prover.m_formulas[f].twice_measure;
    }
    // One member's charges come in the order of names already.
    if (m_items[k].members.size() > 1)
      std::sort(charges.begin(), charges.end(), [](const Local& x, const Local& y) { return x.name < y.name; });
    for (const Local& c : charges) {
      if (m_charge_list.size() > m_first_charge.back() && m_charge_list.back().name == c.name) {
        m_charge_list.back().positive += c.positive;
        m_charge_list.back().negated += c.negated;
      } else {
        m_charge_list.push_back(c);
      }
    }
    m_first_charge.push_back(static_cast<std::uint32_t>(m_charge_list.size()));
    m_twice.push_back(twice);
    m_first_root.push_back(m_start.root_placed.size());
    m_start.root_placed.resize(m_start.root_placed.size() + m_items[k].roots.size(), 0);
    m_start.left[k] = static_cast<std::int32_t>(m_items[k].roots.size());
    if (m_items[k].side != any_side || M == 1) ++m_start.forced;
    if (m_items[k].side != any_side) {
      for (std::size_t i = 0; i < M; ++i) m_start.barred[k * M + i] = i != m_items[k].side;
      m_start.ways[k] = 1;
    }
    if (twice != 0) m_heaviest.push_back(static_cast<std::uint32_t>(k));
  }
  W = (L + 31) / 32;
  // Each name's holders, and the items from the most uneven down.
  std::vector<std::uint32_t> unevenness(K, 0);
  m_first_holder.assign(L + 1, 0);
  for (std::size_t k = 0; k < K; ++k)
    for (const Local& c : charges_of(k)) {
      ++m_first_holder[c.name + 1];
      unevenness[k] += static_cast<std::uint32_t>(std::abs(c.positive - c.negated));
    }
  for (std::size_t l = 0; l < L; ++l) m_first_holder[l + 1] += m_first_holder[l];
  m_holders.resize(m_first_holder[L]);
  std::vector<std::uint32_t> next(m_first_holder.begin(), m_first_holder.end() - 1);
  for (std::size_t k = 0; k < K; ++k)
    for (const Local& c : charges_of(k)) m_holders[next[c.name]++] = static_cast<std::uint32_t>(k);
  auto weight = [&](std::uint32_t k) { return m_items[k].roots.size() * static_cast<std::size_t>(std::abs(m_twice[k])); };
  std::stable_sort(m_heaviest.begin(), m_heaviest.end(), [&](std::uint32_t x, std::uint32_t y) { return weight(x) > weight(y); });
  m_most_uneven.resize(K);
  for (std::size_t k = 0; k < K; ++k) m_most_uneven[k] = static_cast<std::uint32_t>(k);
  std::stable_sort(m_most_uneven.begin(), m_most_uneven.end(),
                   [&](std::uint32_t x, std::uint32_t y) { return unevenness[x] > unevenness[y]; });
  m_start.placed.assign(K * M, 0);
  m_start.held.assign(M, 0);
  m_start.net_charge.assign(M * L, 0);
  m_start.wanting.assign(M * W, 0);
  m_start.twice.assign(M, 0);
  m_start.proved.assign(M, 0);
  for (std::size_t i = 0; i < M; ++i)
    m_start.clash = m_start.clash || !m_start.net.set_label(m_side_roots[i], static_cast<std::int32_t>(i));
  for (std::size_t c = 0; c < m_closed.size(); ++c)
    m_start.clash = m_start.clash || !m_start.net.set_label(m_closed[c], static_cast<std::int32_t>(M + c));
  for (std::size_t i = 0; i < M; ++i) {
    m_start.twice[i] = m_prover.m_formulas[m_bases[i]].twice_measure;
    charges.clear();
    local_charges(m_bases[i], charges);
    for (const Local& c : charges) charge(m_start, i, c.name, c.positive - c.negated);
  }
  m_start.supply.assign(M * 2 * L, Supply{0, 0, 0});
  m_start.less.assign(M, 0);
  m_start.more.assign(M, 0);
  for (std::size_t k = 0; k < K; ++k)
    for (std::size_t i = 0; i < M; ++i)
      if (open(m_start, k, i)) supply(m_start, k, i, 1, m_start.left[k]);
}

void Sequent_prover::Sharing::supply(State& s, std::size_t k, std::size_t i, std::int32_t by, std::int32_t copies) const {
  std::int32_t& sum = m_twice[k] < 0 ? s.less[i] : s.more[i];
  put(sum, sum + by * copies * m_twice[k]);
  auto item = static_cast<std::uint32_t>(k);
  bool all = copies == s.left[k];  // the item comes or goes as a whole
  for (const Local& c : charges_of(k))
    for (auto [at, n] : {std::pair{2 * c.name, c.negated}, std::pair{2 * c.name + 1, c.positive}})
      if (n > 0) {
        Supply& supply = s.supply[i * 2 * L + at];
        put(supply.occurrences, supply.occurrences + by * copies * n);
        if (!all) continue;
        put(supply.items, supply.items + static_cast<std::uint32_t>(by));
        put(supply.item_sum, supply.item_sum + static_cast<std::uint32_t>(by) * item);
      }
}

void Sequent_prover::Sharing::bar(State& s, std::size_t k, std::size_t i) const {
  if (open(s, k, i)) supply(s, k, i, -1, s.left[k]);
  if (s.barred[k * M + i]) return;
  if (s.left[k] > 0 && s.ways[k] == 2) put(s.forced, s.forced + 1);
  put(s.ways[k], s.ways[k] - 1);
  put(s.barred[k * M + i], std::uint8_t{1});
}

void Sequent_prover::Sharing::charge(State& s, std::size_t i, std::uint32_t l, std::int32_t by) const {
  std::int32_t& net = s.net_charge[i * L + l];
  put(net, net + by);
  std::uint32_t bit = std::uint32_t{1} << (l % 32);
  std::uint32_t& word = s.wanting[i * W + l / 32];
  put(word, net != 0 ? word | bit : word & ~bit);
}

template <class F>
void Sequent_prover::Sharing::each_lacking(const State& s, std::size_t i, const F& f) const {
  for (std::size_t w = 0; w < W; ++w)
    for (std::uint32_t bits = s.wanting[i * W + w]; bits != 0; bits &= bits - 1)
      if (f(static_cast<std::uint32_t>(w * 32 + static_cast<std::size_t>(std::countr_zero(bits))))) return;
}

Verdict Sequent_prover::Sharing::solve(bool followable) {
  m_followable = followable;
  m_trail = &m_prover.m_trail;
  m_first_write = m_trail->mark();
  m_start.net.record_to(m_trail);
  return search(m_start, 0);
}

// The writes of a share-out search that has ended are not taken back: its state is the share-out
// found, or is dropped with it.
Sequent_prover::Sharing::~Sharing() {
  if (m_trail) m_trail->forget(m_first_write);
}

std::vector<Sequent_prover::Id> Sequent_prover::Sharing::take(std::size_t i) const {
  std::vector<Id> out = share(m_start, i);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Sequent_prover::Id> Sequent_prover::Sharing::share(const State& s, std::size_t i) const {
  std::vector<Id> out;
  for (std::size_t k = 0; k < K; ++k)
    for (std::int32_t c = 0; c < s.placed[k * M + i]; ++c)
      out.insert(out.end(), m_items[k].members.begin(), m_items[k].members.end());
  return out;
}

bool Sequent_prover::Sharing::followable(const State& s) const {
  std::size_t fixed = 0;
  for (std::size_t i = 0; i < M; ++i)
    fixed += m_bases[i] != m_prover.m_bot && !m_prover.interacting(m_bases[i], share(s, i));
  return fixed <= 1;
}

void Sequent_prover::Sharing::note_names(Id f) {
  for (const Charge& c : m_prover.m_formulas[f].charges) m_names.push_back(c.name);
}

void Sequent_prover::Sharing::local_charges(Id f, std::vector<Local>& out) const {
  for (const Charge& c : m_prover.m_formulas[f].charges)
    out.push_back({m_prover.m_local_name[c.name], c.positive, c.negated});  // numbered as the share-out was set up
}

void Sequent_prover::Sharing::place(State& s, std::size_t k, std::size_t i, std::size_t copy) {
  const auto& roots = m_items[k].roots;
  auto label = static_cast<std::int32_t>(i);
  for (std::size_t c = 0; c < roots.size() && copy == SIZE_MAX; ++c)
    if (!s.root_placed[m_first_root[k] + c] && s.net.label(roots[c]) == label) copy = c;
  for (std::size_t c = 0; c < roots.size() && copy == SIZE_MAX; ++c)
    if (!s.root_placed[m_first_root[k] + c] && s.net.label(roots[c]) == Proof_structure::no_label) copy = c;
  if (copy == SIZE_MAX || !s.net.set_label(roots[copy], label)) {
    put(s.clash, true);  // every copy left is tied to another side
    return;
  }
  put(s.root_placed[m_first_root[k] + copy], std::uint8_t{1});
  put(s.dirty, true);
  for (std::size_t j = 0; j < M; ++j)  // one copy less open to each side, and the last the item with it
    if (open(s, k, j)) supply(s, k, j, -1, 1);
  put(s.left[k], s.left[k] - 1);
  if (s.left[k] == 0 && s.ways[k] <= 1) put(s.forced, s.forced - 1);
  put(s.placed[k * M + i], s.placed[k * M + i] + 1);
  put(s.held[i], s.held[i] + 1);
  for (const Local& c : charges_of(k)) charge(s, i, c.name, c.positive - c.negated);
  put(s.twice[i], s.twice[i] + m_twice[k]);
}

Verdict Sequent_prover::Sharing::follow_structure(State& s, bool& changed) {
  if (s.clash) return Verdict::Not_derivable;
  if (!s.dirty) return Verdict::Derivable;
  put(s.dirty, false);
  m_prover.tick();
  if (!s.net.contract()) return Verdict::Not_derivable;
  for (std::size_t k = 0; k < K; ++k)
    for (std::size_t c = 0; c < m_items[k].roots.size(); ++c) {
      if (s.root_placed[m_first_root[k] + c]) continue;
      std::int32_t label = s.net.label(m_items[k].roots[c]);
      if (label == Proof_structure::no_label) continue;
      auto i = static_cast<std::size_t>(label);
      if (i >= M || s.barred[k * M + i]) return Verdict::Not_derivable;
      place(s, k, i, c);
      changed = true;
    }
  return s.clash ? Verdict::Not_derivable : Verdict::Derivable;
}

Verdict Sequent_prover::Sharing::propagate(State& s) {
  for (bool tied = true; tied;) {
    if (!follow_counts(s)) return Verdict::Not_derivable;
    tied = false;
    if (follow_structure(s, tied) == Verdict::Not_derivable) return Verdict::Not_derivable;
  }
  // The complete sides, the smallest proved first: the cheapest to settle, and a wrong share-out
  // is refuted by any one of them.
  std::vector<std::pair<std::int32_t, std::size_t>> complete;
  for (std::size_t i = 0; i < M; ++i) {
    bool done = !s.proved[i];
    std::int32_t size = 0;
    for (std::size_t k = 0; k < K && done; ++k) done = !open(s, k, i), size += s.placed[k * M + i];
    if (done) complete.push_back({size, i});
  }
  std::sort(complete.begin(), complete.end());
  for (const auto& [size, i] : complete) {
    if (!prove_side(s, i)) return Verdict::Not_derivable;
    put(s.proved[i], std::uint8_t{1});
  }
  return Verdict::Derivable;
}

bool Sequent_prover::Sharing::follow_counts(State& s) {
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t k = 0; k < K && s.forced > 0; ++k) {
      if (s.left[k] == 0 || s.ways[k] > 1) continue;
      if (s.ways[k] == 0) return false;
      std::size_t way = 0;  // the one side left to it
      while (s.barred[k * M + way]) ++way;
      while (s.left[k] > 0 && !s.clash) place(s, k, way);
      if (s.clash) return false;
      changed = true;
    }
    for (std::size_t i = 0; i < M && !changed; ++i) {
      if (s.twice[i] + s.less[i] > 2 || s.twice[i] + s.more[i] < 2) return false;
      bool short_of = false;
      each_lacking(s, i, [&](std::uint32_t l) {
        std::int32_t need = s.net_charge[i * L + l];
        const Supply& supply = s.supply[i * 2 * L + 2 * l + (need > 0 ? 0 : 1)];
        if (supply.occurrences < (need > 0 ? need : -need)) return short_of = true;
        if (supply.items == 1) {
          place(s, supply.item_sum, i);
          short_of = s.clash;
          changed = true;
        }
        return changed;
      });
      if (short_of) return false;
      // The measure: an item without whose copies the side cannot reach 1 gives it one; an item a
      // copy of which would take the side further than the others can bring it back goes elsewhere.
      // Only an item whose copies weigh more than the side's narrower margin can be either; of
      // those, the first in order is taken.
      if (changed) break;
      std::int32_t down = 2 - s.twice[i] - s.less[i], up = s.twice[i] + s.more[i] - 2;  // how far 2M can still go
      std::size_t first = K;
      bool must = false, cannot = false;
      for (std::uint32_t k : m_heaviest) {
        std::int32_t m = m_twice[k];
        if (static_cast<std::int32_t>(m_items[k].roots.size()) * std::abs(m) <= std::min(down, up)) break;
        if (k >= first || !open(s, k, i)) continue;
        std::int32_t all = s.left[k] * m;
        bool must_k = m < 0 ? s.twice[i] + s.less[i] - all > 2 : s.twice[i] + s.more[i] - all < 2;
        bool cannot_k = m < 0 ? s.twice[i] + m + s.more[i] < 2 : s.twice[i] + m + s.less[i] > 2;
        if (must_k || cannot_k) first = k, must = must_k, cannot = cannot_k;
      }
      if (first == K) continue;
      if (must && cannot) return false;
      if (must) {
        place(s, first, i);
        if (s.clash) return false;
      } else {
        bar(s, first, i);
      }
      changed = true;
    }
  }
  return true;
}

std::int32_t Sequent_prover::Sharing::remedy(std::size_t k, std::size_t l, std::int32_t need) const {
  for (const Local& c : charges_of(k))
    if (c.name == l) return need > 0 ? c.negated : c.positive;
  return 0;
}

bool Sequent_prover::Sharing::prove_side(const State& s, std::size_t i) {
  std::vector<Id> side = share(s, i);
  side.push_back(m_bases[i]);
  Sequent sequent = m_prover.sequent(side);
  return m_prover.passes_counts(sequent) && m_prover.provable(sequent);
}

template <class Item, class Eligible>
std::size_t Sequent_prover::Sharing::fittest(const State& s, std::size_t i, std::size_t count, const Item& item,
                                             const Eligible& eligible) {
  std::size_t best = 0;
  std::int32_t best_fit = INT32_MIN;
  for (std::size_t j = 0; j < count; ++j) {
    std::size_t k = item(j);
    if (!eligible(k)) continue;
    std::int32_t f = fit(s, k, i) * 16 + static_cast<std::int32_t>(m_prover.noise() % 16);
    if (f > best_fit) best_fit = f, best = k;
  }
  return best;
}

bool Sequent_prover::Sharing::choose(const State& s, std::size_t& k_out, std::size_t& i_out, bool& place_first) {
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
    m_prover.skip_noise(before);
    std::int32_t need = s.net_charge[i_out * L + best_l];
    const std::uint32_t* holders = m_holders.data() + m_first_holder[best_l];
    k_out = fittest(s, i_out, m_first_holder[best_l + 1] - m_first_holder[best_l], [&](std::size_t j) { return holders[j]; },
                    [&](std::size_t k) { return open(s, k, i_out) && remedy(k, best_l, need) != 0; });
    m_prover.skip_noise(drawn - before - best);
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
  // No side lacks anything: the side that holds least, and whether it takes no more of the item
  // still open to it that fits it worst. A side closed as soon as it may be is proved as it stands,
  // small and cheap, and leaves the rest together for the side that goes on; a side given more than
  // it needs only borrows, from that side, formulas whose absence there is found out late and at
  // great cost. Should the closed side fail, the item barred last, the best fitting, is the first
  // it is given.
  // With every side balanced, the item that fits a side worst is the one most out of balance itself.
  std::size_t fewest = SIZE_MAX;
  for (std::size_t i = 0; i < M; ++i) {
    auto held = static_cast<std::size_t>(s.held[i]);
    if (held >= fewest) continue;
    auto worst = std::find_if(m_most_uneven.begin(), m_most_uneven.end(), [&](std::uint32_t k) { return open(s, k, i); });
    if (worst != m_most_uneven.end()) fewest = held, k_out = *worst, i_out = i;
  }
  place_first = false;
  return fewest != SIZE_MAX;
}

std::int32_t Sequent_prover::Sharing::fit(const State& s, std::size_t k, std::size_t i) const {
  std::int32_t gain = 0;
  for (const Local& c : charges_of(k)) {
    std::int32_t v = s.net_charge[i * L + c.name], w = v + c.positive - c.negated;
    gain += (v < 0 ? -v : v) - (w < 0 ? -w : w);
  }
  return gain;
}

Verdict Sequent_prover::Sharing::search(State& s, std::size_t depth) {
  m_prover.tick();
  if (propagate(s) == Verdict::Not_derivable) return Verdict::Not_derivable;
  std::size_t k, i;
  bool place_first;
  if (!choose(s, k, i, place_first))  // all placed, every side proved
    return !m_followable || followable(s) ? Verdict::Derivable : Verdict::Not_derivable;
  // The branch tried first, then, the state taken back, the other.
  auto answer = [&](bool yes) { yes ? place(s, k, i) : bar(s, k, i); };
  std::size_t mark = m_prover.m_trail.mark();
  answer(place_first);
  if (search(s, depth + 1) == Verdict::Derivable) return Verdict::Derivable;
  m_prover.m_trail.undo(mark);
  s.net.forget_queue();
  answer(!place_first);
  return search(s, depth);
}

}  // namespace Prove
