#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>

#include "search/budget.h"
#include "search/policy.h"

namespace {

using Prove::Budget;
using Prove::Verdict;

auto far_deadline() { return std::chrono::steady_clock::now() + std::chrono::hours(1); }

// An allowance inside another: the inner one running out gives Unknown to its own attempt alone,
// an inner one never outlasts the outer, and the attempts are told each time an allowance runs out.
TEST(Budget, NestedAllowances) {
  struct Case {
    std::size_t outer, inner, work;
    std::optional<Verdict> inner_verdict;  // none: the outer allowance ended the inner attempt
    Verdict outer_verdict;
    int spent;  // times the attempts were told
  };
  const Case cases[] = {
      {100, 50, 10, Verdict::Derivable, Verdict::Not_derivable, 0},
      {100, 50, 50, Verdict::Derivable, Verdict::Not_derivable, 0},
      {100, 50, 51, Verdict::Unknown, Verdict::Not_derivable, 1},
      {40, 50, 41, std::nullopt, Verdict::Unknown, 1},
      {40, 50, 40, Verdict::Derivable, Verdict::Not_derivable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outer << " " << c.inner << " " << c.work);
    Budget budget(far_deadline());
    int spent = 0;
    budget.on_spent([&] { ++spent; });
    std::optional<Verdict> inner;
    Verdict outer = budget.within(c.outer, [&] {
      inner = budget.within(c.inner, [&] {
        for (std::size_t i = 0; i < c.work; ++i) budget.tick();
        return Verdict::Derivable;
      });
      return Verdict::Not_derivable;
    });
    EXPECT_EQ(inner, c.inner_verdict);
    EXPECT_EQ(outer, c.outer_verdict);
    EXPECT_EQ(spent, c.spent);
    EXPECT_EQ(budget.depth(), 0u);
  }
}

// Of lanes side by side, the first to claim gives the verdict; the others then run out of time.
TEST(Budget, TheFirstLaneToClaimGivesTheVerdict) {
  std::atomic<int> winner = -1;
  Budget first(far_deadline()), second(far_deadline());
  first.enter(Prove::Lane{0, &winner, nullptr, {}});
  second.enter(Prove::Lane{1, &winner, nullptr, {}});
  EXPECT_TRUE(second.claim());
  EXPECT_FALSE(first.claim());
  EXPECT_TRUE(second.claim());
  EXPECT_THROW(first.check_time(), Prove::Out_of_time);
  EXPECT_NO_THROW(second.check_time());
  EXPECT_THROW(Budget(std::chrono::steady_clock::now() - std::chrono::seconds(1)).check_time(), Prove::Out_of_time);
}

TEST(Policy, Luby) {
  const std::size_t expected[] = {1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 1};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Prove::luby(i + 1), expected[i]) << i + 1;
}

}  // namespace
