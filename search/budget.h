#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>

#include "search/allowance.h"
#include "search/options.h"
#include "search/verdict.h"

namespace Prove {

struct Out_of_time {};  // the deadline has passed, or another lane has reached the verdict

// Searches of one structure may run side by side in lanes, each taking its own way among equally
// good choices; the first lane to reach a verdict gives it, and the others then give up.
struct Lane {
  int index = 0;                       // 0: the way a search alone takes
  std::atomic<int>* winner = nullptr;  // the lane that gives the verdict, -1 while none has
  std::function<void()> slow;          // called once, when the search has gone on for slow_after
  std::chrono::steady_clock::duration slow_after = std::chrono::milliseconds(Options{}.slow_after_ms);
};

// What a search may spend: the time to its deadline, shared with the other lanes, and steps within
// nested allowances. Every step of every search counts here.
class Budget {
 public:
  explicit Budget(std::chrono::steady_clock::time_point deadline, const Options& options = {})
      : m_deadline(deadline), m_steps_per_time_check(options.steps_per_time_check) {}

  void enter(Lane lane);  // searches as this lane from now on
  const Lane& lane() const { return m_lane; }
  std::chrono::steady_clock::time_point deadline() const { return m_deadline; }
  // Out_of_time when the deadline has passed or another lane has the verdict; calls the lane's
  // `slow` when due.
  void check_time();
  bool claim();  // whether this lane gives the verdict it reached: false when another lane came first

  std::size_t steps() const { return m_steps; }  // taken so far, every search and allowance together
  void add(std::size_t steps) { m_steps += steps; }  // taken by a search that counts its own
  // One step: Out_of_time past the deadline, Allowances::Spent past an allowance.
  void tick() {
    if (++m_steps >= m_next_time_check) {  // from the first step on
      m_next_time_check = m_steps + m_steps_per_time_check;
      check_time();
    }
    if (m_allowances.spent(m_steps)) spend();
  }
  std::size_t depth() const { return m_allowances.depth(); }  // allowances under way
  // The attempt's verdict, Unknown when it takes more than `steps`.
  template <class Attempt>
  Verdict within(std::size_t steps, Attempt&& attempt) {
    return m_allowances.within(m_steps, steps, attempt).value_or(Verdict::Unknown);
  }
  // Allowances::Spent when the steps taken are past an allowance, as tick() would find.
  void check() {
    if (m_allowances.spent(m_steps)) spend();
  }
  // Called when an allowance has run out, before the attempts it ends are left.
  void on_spent(std::function<void()> note) { m_on_spent = std::move(note); }

 private:
  void spend();

  std::chrono::steady_clock::time_point m_deadline;
  std::size_t m_steps_per_time_check;
  std::size_t m_next_time_check = 1;  // the step at which the clock is next looked at
  Lane m_lane;
  std::chrono::steady_clock::time_point m_slow_at;
  std::size_t m_steps = 0;
  Allowances m_allowances;  // of the attempts under way
  std::function<void()> m_on_spent;
};

}  // namespace Prove
