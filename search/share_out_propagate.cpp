#include "search/share_out.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Prove {

Share_out::Consistency Share_out::follow_structure(State& s, bool& changed) {
  if (s.clash) return Consistency::Conflict;
  if (!s.dirty) return Consistency::Consistent;
  put(s.dirty, false);
  m_context.budget.tick();
  if (!s.structure.contract()) return Consistency::Conflict;
  for (std::size_t k = 0; k < K; ++k)
    for (std::size_t c = 0; c < m_items[k].roots.size(); ++c) {
      if (s.root_placed[m_first_root[k] + c]) continue;
      std::int32_t label = s.structure.label(m_items[k].roots[c]);
      if (label == Proof_structure::no_label) continue;
      auto i = static_cast<std::size_t>(label);
      if (i >= M || s.barred[k * M + i]) return Consistency::Conflict;
      place(s, k, i, c);
      changed = true;
    }
  return s.clash ? Consistency::Conflict : Consistency::Consistent;
}

Share_out::Consistency Share_out::propagate(State& s) {
  for (bool tied = true; tied;) {
    if (!follow_counts(s)) return Consistency::Conflict;
    tied = false;
    if (follow_structure(s, tied) == Consistency::Conflict) return Consistency::Conflict;
  }
  // The complete sides, the smallest proved first: the cheapest to settle, and a wrong share-out
  // is refuted by any one of them. A side tried closed in vain that can take nothing more is none.
  std::vector<std::pair<std::int32_t, std::size_t>> complete;
  for (std::size_t i = 0; i < M; ++i) {
    bool done = !s.proved[i];
    std::int32_t size = 0;
    for (std::size_t k = 0; k < K && done; ++k) done = !open(s, k, i), size += s.placed[k * M + i];
    if (done && s.held[i] < s.least_held[i]) return Consistency::Conflict;
    if (done) complete.push_back({size, i});
  }
  std::sort(complete.begin(), complete.end());
  for (const auto& [size, i] : complete) {
    if (!prove_side(s, i)) return Consistency::Conflict;
    put(s.proved[i], std::uint8_t{1});
  }
  return Consistency::Consistent;
}

bool Share_out::follow_counts(State& s) {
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

std::int32_t Share_out::remedy(std::size_t k, std::size_t l, std::int32_t need) const {
  for (const Local& c : charges_of(k))
    if (c.name == l) return need > 0 ? c.negated : c.positive;
  return 0;
}

bool Share_out::prove_side(const State& s, std::size_t i) {
  std::vector<Id> side = share(s, i);
  side.push_back(m_bases[i]);
  Sequent sequent = m_context.formulas.sequent(side);
  return m_context.formulas.passes_counts(sequent) && m_context.provable(sequent);
}

Verdict Share_out::search(State& s, std::size_t depth) {
  m_context.budget.tick();
  if (propagate(s) == Consistency::Conflict) return Verdict::Not_derivable;
  Question q;
  if (!choose(s, q))  // all placed, every side proved
    return !m_followable || followable(s) ? Verdict::Derivable : Verdict::Not_derivable;
  // The branch tried first, then, the state taken back, the other.
  std::size_t mark = m_context.trail.mark();
  auto back = [&] {
    m_context.trail.undo(mark);
    s.structure.forget_queue();
  };
  if (q.close) {  // closed, or else it takes more: item k, or with k barred another
    close(s, q.i);
    if (search(s, depth + 1) == Verdict::Derivable) return Verdict::Derivable;
    back();
    put(s.least_held[q.i], s.held[q.i] + 1);
    mark = m_context.trail.mark();
  }
  auto answer = [&](bool yes) { yes ? place(s, q.k, q.i) : bar(s, q.k, q.i); };
  answer(q.place_first);
  if (search(s, depth + 1) == Verdict::Derivable) return Verdict::Derivable;
  back();
  answer(!q.place_first);
  return search(s, depth);
}

}  // namespace Prove
