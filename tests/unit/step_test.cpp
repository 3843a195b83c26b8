/*
 * Checks how proof choices are gathered and offered, how a typed number is read, and how one
 * interactive step joins such parts into a dialogue. The choice tests build instances from a
 * single number and results from parsed text, so a survivor is recognised by its position and its
 * structure. The step test runs on string streams, which lets it compare the whole exchange
 * character for character.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "dialogue/step.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Choice;
using Prove::Instance;
using Testing::parse;

// The path holds only `first`, so instances made here differ in that number alone and sort by it.
Instance at(std::int64_t first) { return Instance{{{first}, parse("a")}, Prove::empty_position()}; }

TEST(ChoiceSet, KeepsTheLastOfEqualResultsAndSortsByInstance) {
  Prove::Choice_set set;
  // x arrives at 3 and then 2, y at 1 and then 4, z once at 5. The later of two equal results
  // stays, which leaves 2, 4 and 5, and these are then sorted by instance, not by arrival.
  for (auto [first, result] : {std::pair{3, "x"}, {1, "y"}, {2, "x"}, {5, "z"}, {4, "y"}}) set.add(at(first), parse(result));
  std::vector<Choice> offered = std::move(set).offer();
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0].instance, at(2));
  EXPECT_EQ(Testing::shown(offered[0].result), "x");
  EXPECT_EQ(offered[1].instance, at(4));
  EXPECT_EQ(Testing::shown(offered[1].result), "y");
  EXPECT_EQ(offered[2].instance, at(5));
  EXPECT_TRUE(Prove::Choice_set().offer().empty());
}

// Past its bound in nodes a set lets go of every result, and finds equal ones by making them again:
// the survivors and their order are those of a set that keeps every result.
TEST(ChoiceSet, PastItsBoundKeepsNoResultAndOffersTheSame) {
  std::map<std::int64_t, std::string> results{{3, "[ x | y ]"}, {1, "y"}, {2, "[ x | y ]"}, {5, "( z * w )"}, {4, "y"}};
  // Rebuilds a result from the instance alone, through the number in its path. This is what a
  // bounded set needs once it holds no results to compare.
  auto remake = [&](const Instance& i) { return parse(results.at(i.first.path[0])); };
  // The first result alone has 3 nodes, so a bound of 1 is passed at once, 4 is passed partway,
  // and 1000 is not reached.
  for (std::size_t bound : {std::size_t{1000}, std::size_t{4}, std::size_t{1}}) {
    SCOPED_TRACE(bound);
    Prove::Choice_set all, bounded(remake, bound);
    for (std::int64_t first : {3, 1, 2, 5, 4}) all.add(at(first), parse(results[first])), bounded.add(at(first), parse(results[first]));
    std::vector<Choice> kept = std::move(all).offer(), offered = std::move(bounded).offer();
    ASSERT_EQ(offered.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(offered[i].instance, kept[i].instance);
      // the distinct results take 7 nodes: all kept within 1000; within 4, let go at the third
      EXPECT_EQ(Prove::has_result(offered[i]), bound == 1000);
      if (Prove::has_result(offered[i])) {
        EXPECT_EQ(offered[i].result, kept[i].result);
      }
    }
  }
}

TEST(DecimalValue, DigitsOnlyAndNoOverflow) {
  struct Case {
    std::string_view text;
    std::size_t max;
    std::optional<std::size_t> expected;
  };
  // The maximum is inclusive and leading zeros are accepted: "005" with 5 gives 5, while "6" gives
  // nothing. 18446744073709551617 is 2^64 + 1, which 64-bit arithmetic would wrap to 1, so
  // overflow has to be noticed before it happens.
  const Case cases[] = {
      {"0", 5, 0}, {"5", 5, 5}, {"005", 5, 5}, {"00", 5, 0}, {"6", 5, std::nullopt}, {"", 5, std::nullopt},
      {" 1", 5, std::nullopt}, {"1 ", 5, std::nullopt}, {"+1", 5, std::nullopt}, {"1.0", 5, std::nullopt},
      {"99999999999999999999", 5, std::nullopt}, {std::string_view("18446744073709551617"), SIZE_MAX, std::nullopt},
      {"02", 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Prove::decimal_value(c.text, c.max), c.expected);
  }
  EXPECT_EQ(Prove::decimal_value(std::string(1000, '9'), SIZE_MAX), std::nullopt);
  // Length alone must not refuse a number: a thousand zeros and a 3 still make 3.
  EXPECT_EQ(Prove::decimal_value(std::string(1000, '0') + "3", 5), 3u);
}

TEST(Step, ListsDistinctResultsAndAppliesTheChoice) {
  // The "x" is refused and the listing is shown again; the "2" then picks the second instance.
  std::istringstream in{"x\n2\n"};
  std::ostringstream out;
  {
    // The console ends with this block, before `out` is read, so whatever it writes up to its end
    // is compared too.
    Prove::Console io(in, out);
    Prove::History history;
    Prove::Structure s = parse("[ -a | -b | a | b ]");
    Prove::start_history(history, s);
    Prove::Structure next = Prove::step(io, history, Prove::ai_rule, s);
    EXPECT_EQ(Testing::shown(next), "[ -a  | 1  | a ]");
    EXPECT_EQ(history.steps.size(), 2u);
  }
  const std::string listing = "\nI N S T A N C E S :\n\n1) [ -b  | 1  | b ] \n\n2) [ -a  | 1  | a ] \n\n";
  EXPECT_EQ(out.str(), listing + "\nWhich instance do you want to apply? \nInvalid instance: please enter a valid choice.\n\n" +
                           listing + "\nWhich instance do you want to apply? \n[ -a  | 1  | a ] \n");
}

}  // namespace
