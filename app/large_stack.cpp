#include "app/large_stack.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>

namespace Prove {

namespace {

struct Job {
  const std::function<void()>* work;
  std::exception_ptr error;
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  try {
    (*job->work)();
  } catch (...) {
    job->error = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void run_with_large_stack(const std::function<void()>& work, std::size_t stack_size) {
  Job job{&work, nullptr};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_t thread;
  // Fall back to smaller stacks where the address space is short.
  int rc = -1;
  for (std::size_t size = stack_size; size >= (std::size_t{64} << 20); size /= 2) {
    if (pthread_attr_setstacksize(&attr, size) != 0) continue;
    rc = pthread_create(&thread, &attr, run_job, &job);
    if (rc == 0) break;
  }
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    work();  // no thread could be had: run here, on the ordinary stack
    return;
  }
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace Prove
