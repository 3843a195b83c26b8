#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace Prove {

// Allowances of work, nested: each ends at its own end or at that of the one around it, whichever
// comes first. A search counts its work and checks it against the innermost end; past it, the
// outermost allowance spent ends every attempt inside it, and the attempt that was given that one
// learns that it ran out.
class Allowances {
 public:
  struct Spent {  // the allowance at this depth ran out
    std::size_t level;
  };

  std::size_t depth() const { return m_ends.size(); }  // allowances under way
  bool spent(std::size_t work) const { return !m_ends.empty() && work > m_ends.back(); }
  // Throws Spent for the outermost allowance that `work` has passed, if any.
  void check(std::size_t work) const {
    if (!spent(work)) return;
    auto first = std::partition_point(m_ends.begin(), m_ends.end(), [&](std::size_t end) { return end >= work; });
    throw Spent{static_cast<std::size_t>(first - m_ends.begin())};
  }
  std::size_t remaining(std::size_t work) const {
    return m_ends.empty() ? SIZE_MAX : m_ends.back() - std::min(m_ends.back(), work);
  }

  // What `attempt` returns, or nothing when it runs out of the `steps` given it from `work` on.
  template <class Attempt>
  std::optional<std::invoke_result_t<Attempt>> within(std::size_t work, std::size_t steps, Attempt&& attempt) {
    std::size_t level = m_ends.size();
    m_ends.push_back(std::min(work + std::min(steps, SIZE_MAX - work), m_ends.empty() ? SIZE_MAX : m_ends.back()));
    try {
      auto outcome = attempt();
      m_ends.resize(level);
      return outcome;
    } catch (const Spent& spent) {
      m_ends.resize(level);
      if (spent.level < level) throw;
      return std::nullopt;
    } catch (...) {
      m_ends.resize(level);
      throw;
    }
  }

 private:
  std::vector<std::size_t> m_ends;  // per allowance under way, outermost first: the work where it ends
};

}  // namespace Prove
