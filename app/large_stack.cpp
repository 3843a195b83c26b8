#include "app/large_stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <exception>

#include "parser/parser.h"

namespace Prove {

namespace {

constexpr std::size_t smallest_thread_stack = std::size_t{64} << 20;
constexpr std::size_t bytes_per_level = large_stack_size / Parser::max_nesting;

struct Job {
  const std::function<void(std::size_t)>* work;
  std::size_t max_depth;
  std::exception_ptr error;
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  try {
    (*job->work)(job->max_depth);
  } catch (...) {
    job->error = std::current_exception();
  }
  return nullptr;
}

// The caller's own stack, of which half is counted as free.
std::size_t own_stack_size() {
  rlimit limit{};
  std::size_t size = std::size_t{8} << 20;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) size = limit.rlim_cur;
  return size / 2;
}

}  // namespace

std::size_t depth_for_stack(std::size_t stack_size) { return std::min(Parser::max_nesting, stack_size / bytes_per_level); }

void run_with_large_stack(const std::function<void(std::size_t)>& work, std::size_t stack_size) {
  Job job{&work, 0, nullptr};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_t thread;
  int rc = -1;
  for (std::size_t size = stack_size; size >= smallest_thread_stack; size /= 2) {
    if (pthread_attr_setstacksize(&attr, size) != 0) continue;
    job.max_depth = depth_for_stack(size);
    rc = pthread_create(&thread, &attr, run_job, &job);
    if (rc == 0) break;
  }
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    work(depth_for_stack(own_stack_size()));  // no thread could be had: run here, on the ordinary stack
    return;
  }
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
}

void run_with_large_stack(const std::function<void()>& work, std::size_t stack_size) {
  run_with_large_stack([&](std::size_t) { work(); }, stack_size);
}

}  // namespace Prove
