#include "search/net_derivation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "dialogue/reading.h"
#include "rules/choices.h"
#include "rules/menu.h"
#include "types/console.h"

namespace {

using Prove::Net;
using Types::Structure;

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

struct Case {
  std::string_view input;  // as read and written back (single blanks): its leaves numbered in this order
  Pairs links = {};
  std::vector<std::size_t> ones = {};
  Pairs jumps = {};
  bool derived = false;  // as check_net says: correct
};

// A correct net gives a derivation whose steps are the dialogue's listed choices, to 1; an
// incorrect one none. Two of the nets below link the same structure differently.
TEST(NetDerivation, FollowsTheLinks) {
  const Case cases[] = {
      {.input = "[ a | b | ( -a * -b ) ]", .links = {{1, 3}, {2, 4}}, .derived = true},
      {.input = "[ -a | a | ( -a * a ) ]", .links = {{1, 4}, {2, 3}}, .derived = true},
      {.input = "[ -a | a | ( -a * a ) ]", .links = {{1, 2}, {3, 4}}, .derived = false},
      {.input = "[ ( -a * -b ) | ( a * b ) ]", .links = {{1, 3}, {2, 4}}, .derived = false},
      {.input = "[ -a | -b | a | b ]", .links = {{1, 3}, {2, 4}}, .derived = false},
      {.input = "[ [ -c | b ] | ( -a * -b ) | ( a * c ) ]", .links = {{1, 6}, {2, 4}, {3, 5}}, .derived = true},
      {.input = "[ -a | -c | ( -a * c ) | ( -b * a ) | ( a * b ) ]", .links = {{1, 6}, {2, 4}, {3, 7}, {5, 8}}, .derived = true},
      {.input = "[ -a | -c | ( -a * c ) | ( -b * a ) | ( a * b ) ]", .links = {{1, 7}, {2, 4}, {3, 6}, {5, 8}}, .derived = true},
      {.input = "[ -a | a | bot ]", .links = {{1, 2}}, .jumps = {{3, 1}}, .derived = true},
      {.input = "[ 1 | a | b | ( -a * -b * bot ) ]", .links = {{2, 4}, {3, 5}}, .ones = {1}, .jumps = {{6, 1}}, .derived = true},
      {.input = "[ -bot | bot ]", .links = {{1, 2}}, .derived = true},
      {.input = "1", .ones = {1}, .derived = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Structure s = *Prove::read_line_text(std::string(c.input)).structure;
    std::string line = Types::to_console_line(s);
    line.erase(std::unique(line.begin(), line.end(), [](char x, char y) { return x == ' ' && y == ' '; }), line.end());
    ASSERT_EQ(line, c.input);
    Net net{c.links, c.ones, c.jumps};
    EXPECT_EQ(Prove::check_net(s, net).kind == Prove::Net_check::Kind::Correct, c.derived);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Prove::Net_derivation d = Prove::derivation_of_net(s, net, {.want = Prove::Want::Moves, .deadline = deadline});
    ASSERT_EQ(d.verdict == Prove::Verdict::Derivable, c.derived);
    if (!c.derived) continue;
    const auto& steps = d.history.steps;
    ASSERT_EQ(steps.size(), d.moves.size() + 1);
    EXPECT_TRUE(Types::is_one(steps.back().structure));
    for (std::size_t k = 0; k < d.moves.size(); ++k) {
      const Prove::Move& m = d.moves[k];
      std::vector<Prove::Choice> listed = Prove::offered_choices(*Prove::menu[m.menu_choice].rule, steps[k].structure);
      ASSERT_EQ(listed.size(), m.offered);
      EXPECT_EQ(listed[m.number - 1].result, steps[k + 1].structure);
      EXPECT_EQ(steps[k + 1].label, Prove::menu[m.menu_choice].rule->label);
    }
    // Its own net is correct. It need not have the net's links: where two atoms of a name come to
    // stand alike, the structures no longer tell which of them a step took.
    EXPECT_EQ(Prove::check_net(s, Prove::net_of_derivation(d.history)).kind, Prove::Net_check::Kind::Correct);
  }
}

}  // namespace
