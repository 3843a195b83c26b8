#include "app/race.h"

#include <sched.h>

#include <algorithm>
#include <thread>
#include <utility>


namespace Prove {

std::size_t Race::processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1U, std::thread::hardware_concurrency());
}

Race::Race(std::size_t lanes, std::chrono::steady_clock::duration slow_after, std::size_t least_depth)
    : m_lanes(std::max<std::size_t>(lanes, 1)), m_slow_after(slow_after), m_least_depth(least_depth) {}

Race::Race(const Options& options, std::size_t least_depth)
    : Race(std::min(processors(), options.most_lanes), std::chrono::milliseconds(options.slow_after_ms), least_depth) {}

Race::~Race() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  m_threads.clear();  // each joins its thread
}

Search_result Race::run(const Structure& typed, const Search_request& request) {
  Search_request own_request = request;
  own_request.lane = {};
  if (m_lanes == 1) return search(typed, own_request);
  m_winner = -1;
  bool posted = false;
  auto slow = [&] {
    post(Job{&typed, own_request});
    posted = true;
  };
  own_request.lane = Lane{.index = 0, .winner = &m_winner, .slow = slow, .slow_after = m_slow_after};
  Search_result own;
  try {
    own = search(typed, own_request);
  } catch (...) {
    if (posted) finish();
    throw;
  }
  if (!posted) return own;
  std::optional<Search_result> won = finish();
  if (own.verdict != Verdict::Unknown || !won) return own;
  won->scratch = std::move(own.scratch);  // lane 0's, on this thread: freed once the verdict is given
  return std::move(*won);
}

std::optional<Search_result> Race::finish() {
  std::unique_lock lock(m_mutex);
  int none = -1;
  m_winner.compare_exchange_strong(none, static_cast<int>(m_lanes));  // none decided: the others stop too
  m_job.reset();
  m_idle.wait(lock, [&] { return m_busy == 0; });
  return std::exchange(m_won, std::nullopt);
}

void Race::post(Job job) {
  std::lock_guard lock(m_mutex);
  if (m_threads.empty())
    for (std::size_t i = 1; i < m_lanes; ++i) {
      auto thread = std::make_unique<Large_stack_thread>();
      if (thread->start([this, i](std::size_t depth) {
            if (depth >= m_least_depth) serve(static_cast<int>(i));  // else it would overflow where lane 0 does not
          }))
        m_threads.push_back(std::move(thread));
    }
  m_job = std::move(job);
  ++m_round;
  m_wake.notify_all();
}

void Race::serve(int index) {
  std::uint64_t seen = 0;
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_quit || (m_job && m_round != seen); });
    if (m_quit) return;
    seen = m_round;
    Job job = *m_job;
    ++m_busy;
    lock.unlock();
    std::optional<Search_result> found;
    Search_result result;
    try {  // everything this lane builds is its own, and is gone or handed over before it reports
      Structure typed = unshared_copy(*job.typed);
      Search_request request = job.request;
      request.lane = Lane{.index = index, .winner = &m_winner, .slow = nullptr};
      result = search(typed, request);
      if (result.verdict != Verdict::Unknown) {
        result.scratch.reset();  // the moves it shares nodes with go to another thread
        found = std::move(result);
      }
    } catch (...) {  // out of memory, say: this lane drops out, the others go on
      found.reset();
    }
    lock.lock();
    if (found && m_winner == index) m_won = std::move(found);
    found.reset();
    --m_busy;
    m_idle.notify_all();
    lock.unlock();
    result = {};  // what a lane without a verdict built is freed after it reports, while the verdict is given
    lock.lock();
  }
}

}  // namespace Prove
