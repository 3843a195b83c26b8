#pragma once

#include <cstddef>
#include <functional>

namespace Prove {

// Stack for the dialogue's thread: every walk over a structure recurses once per level of nesting,
// and a line nested a million levels deep must not overflow it. Reserved, not committed.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::size_t large_stack_size = std::size_t{16} << 30;  // sanitized frames are several times larger
#else
inline constexpr std::size_t large_stack_size = std::size_t{4} << 30;
#endif

// Runs work on a thread with a large stack and waits for it; an exception it throws is rethrown here.
void run_with_large_stack(const std::function<void()>& work, std::size_t stack_size = large_stack_size);

}  // namespace Prove
