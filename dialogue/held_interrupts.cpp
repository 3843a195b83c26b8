#include "dialogue/held_interrupts.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iterator>
#include <mutex>

namespace Prove {

namespace {

constexpr int held[] = {SIGINT, SIGTERM};

// The dispositions are the process's; so is what holds them.
std::atomic<int> recorded{0};  // the signal that came, or 0
static_assert(std::atomic<int>::is_always_lock_free, "stored from a signal handler");
std::mutex holders_mutex;
int holders = 0;
struct sigaction previous[std::size(held)];

void record(int signal) { recorded.store(signal); }

}  // namespace

Held_interrupts::Held_interrupts() {
  std::lock_guard lock(holders_mutex);
  if (holders++ > 0) return;
  struct sigaction recording {};
  recording.sa_handler = record;
  sigemptyset(&recording.sa_mask);
  recording.sa_flags = SA_RESTART;  // the other threads' calls go on; the holder looks at the record
  for (std::size_t i = 0; i < std::size(held); ++i) {
    sigaction(held[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) sigaction(held[i], &recording, nullptr);
  }
}

Held_interrupts::~Held_interrupts() {
  std::lock_guard lock(holders_mutex);
  if (--holders > 0) return;
  for (std::size_t i = 0; i < std::size(held); ++i) sigaction(held[i], &previous[i], nullptr);
  int signal = recorded.exchange(0);
  if (signal == 0) return;
  // As if it came now, under the disposition from before: by default the program ends by it.
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
  raise(signal);
}

bool Held_interrupts::is_interrupted() const { return recorded.load() != 0; }

}  // namespace Prove
