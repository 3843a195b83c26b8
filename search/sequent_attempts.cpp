#include "search/sequent.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Prove {

// Attempts, each taking its own way among equally good focuses: a long refutation met early does
// not hold up a short proof. Every verdict reached stays known, until they take more memory than
// the prover was given: the next attempt then starts afresh. No allowance falls below one that
// grows with the sequent, a few times what a proof that makes no wrong turn takes when most links are
// forced: below that, attempts end before they can succeed. Beyond it the allowances grow as luby()
// does, in one of two ways. Where a name has many occurrences, a share-out has many balanced answers
// and a proof needs more than that least allowance: luby()'s multiples of it find one soonest. Where
// each name has few, attempts of the least allowance, with luby()'s allowances only when they grow
// past it, spend least on attempts that have gone wrong: there an attempt that takes the right
// turns succeeds well within the least allowance, and longer ones seldom mend a wrong turn, so every
// lane takes that way. Where names have many occurrences, lanes take turns between the two, the
// first lane taking the multiples.
// At the root of a sequent too big for the per-sequent search for a proof net, that search runs
// too, after each attempt while it has done less work than the attempts, afresh and with twice its
// last budget each time: a refutation that the focused search cannot reach in any time may take it
// a few thousand steps, and a proof it finds is a proof as any other. The first attempt goes first,
// since most derivable structures need no other. Where lanes run side by side, every other lane
// leaves it out and searches as it would without it; and a sequent decided within an allowance
// (a choice of the dialogue's weighed) goes without it.
template <class Attempt>
bool Sequent_prover::restarting(Attempt&& attempt, const Sequent& sequent, bool root) {
  std::size_t nodes = 0, atoms = 0;
  std::vector<std::uint32_t> names;
  for (Id f : sequent) {
    nodes += m_formulas[f].nodes;
    for (const Charge& c : m_formulas[f].charges) {
      atoms += static_cast<std::size_t>(c.positive + c.negated);
      names.push_back(c.name);
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  bool crowded = atoms > many_occurrences * names.size();
  bool multiples = crowded && m_lane.index % 2 == 0;
  std::size_t least = std::max(first_allowance, allowance_per_node * nodes);
  bool links = root && m_techniques.root_linking && !m_renamed && sequent.size() >= m_techniques.root_linking_from &&
               m_lane.index % 2 == 0 && m_allowances.depth() == 0;
  std::size_t links_budget = root_links_first, links_steps = 0, start = m_steps;
  std::size_t links_weight = std::max<std::size_t>(1, nodes / links_step_nodes);
  for (std::size_t a = 0;; ++a) {
    m_seed = a + (static_cast<std::uint64_t>(m_lane.index) << 32);
    if (links && links_steps * links_weight < m_steps - start - links_steps) {
      std::size_t before = m_steps;
      Verdict by_links = decide_by_links(sequent, links_budget);
      if (by_links != Verdict::Unknown) return by_links == Verdict::Derivable;
      links_steps += m_steps - before;
      links = m_steps > before;  // none taken: its names repeat too often for it
      links_budget *= 2;
    }
    m_random = a * 0x9e3779b97f4a7c15ULL;
    std::size_t allowance = multiples ? least * luby(a + 1) : std::max(least, first_allowance * luby(a + 1));
    if (m_known_bytes > m_memory) m_known.clear(), m_known_bytes = 0;
    Verdict outcome = within(allowance, attempt);
    if (outcome != Verdict::Unknown) return outcome == Verdict::Derivable;
  }
}

bool Sequent_prover::derivable(const Structure& s) {
  Sequent root = sequent({formula(s)});
  return restarting([&] { return provable(root) ? Verdict::Derivable : Verdict::Not_derivable; }, root, true);
}

Sequent_prover::Split Sequent_prover::followable_split(const Sequent& sequent) {
  Split found{no_formula, {}};
  const Sequent* outer = m_followable;
  m_followable = &sequent;
  try {
    if (!restarting([&] { return search(sequent, found) ? Verdict::Derivable : Verdict::Not_derivable; }, sequent))
      found = {no_formula, {}};
  } catch (...) {
    m_followable = outer;
    throw;
  }
  m_followable = outer;
  return found;
}

bool Sequent_prover::interacting(Id element, std::vector<Id> movers) const {
  // At 2n: a positive n meets a dual there; at 2n + 1: a negated n does.
  std::vector<std::uint8_t> met(2 * m_names.size(), 0);
  auto take_in = [&](Id f) {
    for (const Charge& c : m_formulas[f].charges) {
      if (c.positive) met[2 * c.name + 1] = 1;
      if (c.negated) met[2 * c.name] = 1;
    }
  };
  auto meets = [&](Id f) {
    return std::any_of(m_formulas[f].charges.begin(), m_formulas[f].charges.end(),
                       [&](const Charge& c) { return (c.positive && met[2 * c.name]) || (c.negated && met[2 * c.name + 1]); });
  };
  take_in(element);
  for (;;) {
    auto next = std::find_if(movers.begin(), movers.end(), meets);
    if (next == movers.end()) return movers.empty();
    take_in(*next);
    movers.erase(next);
  }
}

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...: allowances that waste at most a logarithmic factor whatever the
// length of the shortest successful attempt.
std::size_t Sequent_prover::luby(std::size_t i) {
  for (std::size_t k = 1;; ++k) {
    if (i == (std::size_t{1} << k) - 1) return std::size_t{1} << (k - 1);
    if (i < (std::size_t{1} << k) - 1) return luby(i - (std::size_t{1} << (k - 1)) + 1);
  }
}

void Sequent_prover::skip_noise(std::size_t draws) {
  if (m_seed == 0) return;
  for (; draws > 0; --draws) noise();
}

std::uint64_t Sequent_prover::noise() {
  if (m_seed == 0) return 0;
  m_random ^= m_random << 13, m_random ^= m_random >> 7, m_random ^= m_random << 17;
  return m_random;
}

std::optional<bool> Sequent_prover::derivable_within(const Structure& s, std::size_t steps) {
  Verdict outcome = within(steps, [&] { return derivable(s) ? Verdict::Derivable : Verdict::Not_derivable; });
  if (outcome == Verdict::Unknown) return std::nullopt;
  return outcome == Verdict::Derivable;
}

void Sequent_prover::enter(Lane lane) {
  m_slow_at = std::chrono::steady_clock::now() + lane.slow_after;
  m_lane = std::move(lane);
}

void Sequent_prover::check_time() {
  auto now = std::chrono::steady_clock::now();
  if (now > m_deadline) throw Out_of_time{};
  if (m_lane.winner) {
    int winner = m_lane.winner->load(std::memory_order_relaxed);
    if (winner >= 0 && winner != m_lane.index) throw Out_of_time{};
  }
  if (m_lane.slow && now >= m_slow_at) std::exchange(m_lane.slow, nullptr)();
}

bool Sequent_prover::claim() {
  m_lane.slow = nullptr;  // with the verdict reached, no other lane need join
  if (!m_lane.winner) return true;
  int none = -1;
  return m_lane.winner->compare_exchange_strong(none, m_lane.index) || none == m_lane.index;
}

void Sequent_prover::tick() {
  ++m_steps;
  if (m_steps % 128 == 1) check_time();  // from the first step on
  if (m_allowances.spent(m_steps)) {
    for (Id f : m_focus_path) ++m_focus_records[f].ran_out;
    m_allowances.check(m_steps);
  }
}

}  // namespace Prove
