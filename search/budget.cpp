/*
 * Stops a search by exception when its time or steps run out, and settles which lane gives the
 * verdict.
 */
#include "search/budget.h"

namespace Prove {

void Budget::enter(Lane lane) {
  m_slow_at = std::chrono::steady_clock::now() + lane.slow_after;
  m_lane = std::move(lane);
}

void Budget::check_time() {
  auto now = std::chrono::steady_clock::now();
  if (now > m_deadline) throw Out_of_time{};
  if (m_lane.winner) {
    int winner = m_lane.winner->load(std::memory_order_relaxed);
    if (winner >= 0 && winner != m_lane.index) throw Out_of_time{};
  }
  // Emptied before the call, so a nested time check cannot call it again.
  if (m_lane.slow && now >= m_slow_at) std::exchange(m_lane.slow, nullptr)();
}

bool Budget::claim() {
  m_lane.slow = nullptr;  // with the verdict reached, no other lane need join
  if (!m_lane.winner) return true;
  int none = -1;
  // A failed exchange puts the winner's index in none, so a lane claiming twice still gets true.
  return m_lane.winner->compare_exchange_strong(none, m_lane.index) || none == m_lane.index;
}

void Budget::spend() {
  if (m_on_spent) m_on_spent();
  m_allowances.check(m_steps);
}

}  // namespace Prove
