#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "bench/generate.h"
#include "rules/canonical.h"
#include "rules/menu.h"
#include "rules/proof_net.h"
#include "search/flat_form.h"
#include "search/search.h"
#include "tests/unit/helpers.h"
#include "tests/unit/switchings.h"

namespace {

using Types::Structure;

// The derivation search() finds, as the steps of a history; none when it finds none.
std::optional<Prove::History> derivation_of(const Structure& s) {
  Prove::Search_result found =
      Prove::search(s, {.want = Prove::Want::Moves, .deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20)});
  if (found.verdict != Prove::Verdict::Derivable) return std::nullopt;
  Prove::History h;
  Prove::start_history(h, s);
  for (const Prove::Move& m : found.moves)
    if (const Prove::Rule* rule = Prove::menu[m.menu_choice].rule) Prove::record_step(h, std::string(rule->label), m.result);
  return h;
}

// The net read off the derivation is correct, by contraction and, when few pars choose, by every
// switching; carried to the flat form, it is correct there too.
void expect_correct_net(const Structure& s) {
  std::optional<Prove::History> h = derivation_of(s);
  if (!h) return;
  SCOPED_TRACE(Testing::shown(s));
  Prove::Net net = Prove::net_of_derivation(*h);
  Prove::Net_check check = Prove::check_net(s, net);
  EXPECT_EQ(check.kind, Prove::Net_check::Kind::Correct) << check.message;
  Testing::Switchings graph(s, net);
  if (graph.pars.size() <= 12) {
    EXPECT_TRUE(graph.every_switching_a_tree());
  }
  Structure flat = Prove::flat_form(s);
  EXPECT_EQ(Prove::check_net(flat, Prove::net_carried(net, s, [](const Structure& x) { return Prove::flat_form(x); })).kind, Prove::Net_check::Kind::Correct);
}

Structure parsed(const Bench::Formula& f) { return Prove::sort_structure(Testing::parse(Bench::text(f))); }

TEST(NetOfDerivation, IsCorrectOnTheBenchmarksStructures) {
  for (int atoms = 4; atoms <= 200; atoms += atoms < 40 ? 4 : 40)
    for (std::uint64_t seed = 0; seed < (atoms < 40 ? 12u : 3u); ++seed) {
      int names = seed % 3 == 0 ? 3 : std::max(2, atoms / 4);
      expect_correct_net(parsed(Bench::derivable(atoms, names, seed)));
      expect_correct_net(parsed(Bench::typed(atoms, names, seed)));
      expect_correct_net(parsed(Bench::negated_bot(atoms, names, seed)));  // the derivable ones
    }
  for (int units = 4; units <= 40; units += 12) expect_correct_net(parsed(Bench::typed_units(units, 7)));
  expect_correct_net(parsed(Bench::typed_bot_chain(12)));
  expect_correct_net(parsed(Bench::classic()));
}

TEST(NetOfDerivation, IsCorrectOnRandomSmallStructures) {
  std::mt19937 random(11);
  for (std::uint64_t seed = 0; seed < 3000; ++seed) {
    expect_correct_net(parsed(Bench::random_structure(2 + static_cast<int>(seed % 9), 1 + static_cast<int>(seed % 3), seed)));
    expect_correct_net(Prove::sort_structure(Testing::random_structure(random, 1 + static_cast<int>(random() % 3), 5)));
  }
}

// Each leaf is followed through the rewrites: the links and jumps name the leaves of the conclusion.
TEST(NetOfDerivation, NamesTheConclusionsLeaves) {
  struct Case {
    std::vector<std::string_view> steps;  // the conclusion, then each rule and its result
    std::string_view net;
  };
  auto text = [](const Prove::Net& n) {
    std::string out;
    for (auto [x, y] : n.links) out += std::to_string(x) + "-" + std::to_string(y) + " ";
    for (std::size_t k : n.ones) out += std::to_string(k) + " ";
    for (auto [b, t] : n.jumps) out += std::to_string(b) + ">" + std::to_string(t) + " ";
    return out;
  };
  const Case cases[] = {
      {{"[ -a | a | bot ]", "u1", "[ -a | a ]", "ai", "1"}, "1-2 3>1 "},
      {{"[ -a | a | bot ]", "ai", "[ 1 | bot ]", "ai", "1"}, "1-2 3>1 "},                   // to a leaf of the ai that made the 1
      {{"[ 1 | bot ]", "ai", "1"}, "1 2>1 "},
      {{"[ -bot | bot ]", "ai", "1"}, "1-2 "},
      {{"[ bot | ( 1 * [ -a | a ] ) ]", "u1", "( 1 * [ -a | a ] )", "u2", "[ -a | a ]", "ai", "1"}, "3-4 2 1>2 "},
      {{"[ -a | -a | a | a ]", "ai", "[ -a | 1 | a ]", "ai", "[ 1 | 1 ]"}, "1-3 2-4 "},  // not a derivation's end: each step matters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps[0]);
    Prove::History h;
    Prove::start_history(h, Testing::parse(c.steps[0]));
    for (std::size_t k = 1; k + 1 < c.steps.size(); k += 2) Prove::record_step(h, std::string(c.steps[k]), Testing::parse(c.steps[k + 1]));
    EXPECT_EQ(text(Prove::net_of_derivation(h)), c.net);
  }
}

}  // namespace
