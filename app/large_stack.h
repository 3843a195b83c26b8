#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>

namespace Prove {

// Stack for the dialogue's thread: every walk over a structure recurses once per level of nesting,
// and a line nested Parser::max_nesting levels deep must not overflow it. Reserved, not committed.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t large_stack_size = std::size_t{16} << 30;  // sanitized frames are several times larger
#else
inline constexpr std::size_t large_stack_size = std::size_t{4} << 30;
#endif

std::size_t depth_for_stack(std::size_t stack_size);  // the nesting a stack of this size takes, at most max_nesting

// Runs work on a thread with a stack of stack_size and waits for it; an exception it throws is
// rethrown here. Where the address space is short the stack is halved, down to 64 MiB; below that,
// work runs on the caller's own stack. work is given the depth the stack it got can take.
void run_with_large_stack(const std::function<void(std::size_t max_depth)>& work,
                          std::size_t stack_size = large_stack_size);
void run_with_large_stack(const std::function<void()>& work, std::size_t stack_size = large_stack_size);

// A thread with a large stack that runs beside its starter.
class Large_stack_thread {
 public:
  Large_stack_thread() = default;
  Large_stack_thread(const Large_stack_thread&) = delete;
  Large_stack_thread& operator=(const Large_stack_thread&) = delete;
  ~Large_stack_thread();  // waits for the thread

  // Starts work on a thread with a stack of stack_size, halved where the address space is short,
  // down to 64 MiB; false when no thread could be had. work is given the depth its stack can take.
  bool start(std::function<void(std::size_t max_depth)> work, std::size_t stack_size = large_stack_size);
  void join();  // waits for the thread; rethrows what its work threw

 private:
  static void* run(void* self);

  std::function<void(std::size_t)> m_work;
  std::size_t m_max_depth = 0;
  pthread_t m_thread{};
  bool m_started = false;
  std::exception_ptr m_error;
};

}  // namespace Prove
