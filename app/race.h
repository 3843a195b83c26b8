#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/large_stack.h"
#include "search/search.h"

namespace Prove {

// Searches a structure in lanes side by side, one per processor this process may run on (at most
// the options' most_lanes). Lane 0 runs on the caller's thread and goes the way a search alone goes, so what it
// decides at once it decides as always. Once it has gone on a while without a verdict the
// other lanes join it, each on a thread of its own with a large stack, each with a copy of the
// structure of its own (a structure's nodes belong to one thread) and taking its own way. The first lane
// to reach a verdict gives it, with its derivation; the others then give up. The verdict does not
// depend on the lane: every lane decides exactly.
class Race {
 public:
  // `slow_after`: how long lane 0 searches alone. `least_depth`: the nesting lane 0's stack takes; a
  // lane whose thread got a smaller stack (the address space being short) takes no part.
  Race(std::size_t lanes, std::chrono::steady_clock::duration slow_after, std::size_t least_depth = 0);
  // As many lanes as processors and the options allow.
  explicit Race(const Options& options = {}, std::size_t least_depth = 0);
  Race(const Race&) = delete;
  Race& operator=(const Race&) = delete;
  ~Race();  // ends the lanes' threads

  static std::size_t processors();  // the processors this process may run on, at least 1

  // search() of the structure as the request asks, on the lanes; the request's own lane is not read.
  Search_result run(const Structure& typed, const Search_request& request);

 private:
  struct Job {
    const Structure* typed;  // lane 0's, held until every lane has finished
    Search_request request;
  };

  void post(Job job);  // lane 0 is slow: the other lanes take the structure up
  // Stops the other lanes and waits for them; the verdict of the one that gave it, if not lane 0.
  std::optional<Search_result> finish();
  void serve(int index);  // a lane's thread, until the race ends

  std::size_t m_lanes;
  std::chrono::steady_clock::duration m_slow_after;
  std::size_t m_least_depth;
  std::atomic<int> m_winner{-1};  // the lane that gives the verdict, -1 while none has
  std::mutex m_mutex;             // guards what follows
  std::condition_variable m_wake, m_idle;
  std::optional<Job> m_job;       // the structure being searched, once posted
  std::uint64_t m_round = 0;      // counts the posted jobs: each lane takes each one once
  std::size_t m_busy = 0;         // lanes searching
  bool m_quit = false;
  std::optional<Search_result> m_won;  // the verdict and derivation of the other lane that gave them
  std::vector<std::unique_ptr<Large_stack_thread>> m_threads;  // started at the first slow search
};

}  // namespace Prove
