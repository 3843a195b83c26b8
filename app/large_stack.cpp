/*
 * Runs a piece of work on a pthread with a very large stack and tells that work how deep it may
 * recurse. start tries ever smaller stacks until a thread can be had, run calls the work there and
 * keeps what it throws, and join waits and rethrows that in the caller. run_with_large_stack
 * chains start and join, or calls the work directly when start fails.
 */
#include "app/large_stack.h"

#include <sys/resource.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "parser/parser.h"

namespace Prove {

namespace {

constexpr std::size_t smallest_thread_stack = std::size_t{64} << 20;
// The share of stack one nesting level may use: the full large_stack_size gives max_nesting
// levels, half of it about half as many.
constexpr std::size_t bytes_per_level = large_stack_size / Parser::max_nesting;

// The caller's own stack, of which half is counted as free.
std::size_t own_stack_size() {
  rlimit limit{};
  std::size_t size = std::size_t{8} << 20;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) size = limit.rlim_cur;
  return size / 2;
}

// Under a limit on the address space, a stack takes a quarter of it at most: the rest is the work's.
std::size_t stack_within_limit(std::size_t stack_size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return stack_size;
  return std::min<std::size_t>(stack_size, limit.rlim_cur / 4);
}

}  // namespace

std::size_t depth_for_stack(std::size_t stack_size) { return std::min(Parser::max_nesting, stack_size / bytes_per_level); }

void* Large_stack_thread::run(void* arg) {
  auto* self = static_cast<Large_stack_thread*>(arg);
  try {
    self->m_work(self->m_max_depth);
  } catch (...) {
    // An exception that left a thread's start function would end the process, so it is carried
    // over to join.
    self->m_error = std::current_exception();
  }
  return nullptr;
}

bool Large_stack_thread::start(std::function<void(std::size_t)> work, std::size_t stack_size) {
  m_work = std::move(work);
  stack_size = stack_within_limit(stack_size);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  for (std::size_t size = stack_size; size >= smallest_thread_stack && !m_started; size /= 2) {
    if (pthread_attr_setstacksize(&attr, size) != 0) continue;
    // Set before pthread_create, because run may read it at once on the new thread.
    m_max_depth = depth_for_stack(size);
    m_started = pthread_create(&m_thread, &attr, run, this) == 0;
  }
  pthread_attr_destroy(&attr);
  return m_started;
}

void Large_stack_thread::join() {
  if (!m_started) return;
  pthread_join(m_thread, nullptr);
  m_started = false;
  if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
}

Large_stack_thread::~Large_stack_thread() {
  if (m_started) pthread_join(m_thread, nullptr);
}

void run_with_large_stack(const std::function<void(std::size_t)>& work, std::size_t stack_size) {
  Large_stack_thread thread;
  if (!thread.start(work, stack_size)) {
    work(depth_for_stack(own_stack_size()));  // no thread could be had: run here, on the ordinary stack
    return;
  }
  thread.join();
}

void run_with_large_stack(const std::function<void()>& work, std::size_t stack_size) {
  run_with_large_stack([&](std::size_t) { work(); }, stack_size);
}

}  // namespace Prove
