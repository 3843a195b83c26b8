/*
 * Tests the proof net checker against a table of small nets with known answers, then against 4000
 * random ones. For the random nets, one generator feeds the building of leaves, links and tree,
 * and the checker's verdict is compared with that of a brute-force graph that tries the switchings
 * one by one. A net found wrong also has its witness, a cycle or a split into parts, looked up in
 * that same graph.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/proof_net.h"
#include "tests/unit/helpers.h"
#include "tests/unit/switchings.h"

namespace {

using Kind = Prove::Net_check::Kind;
using Prove::Net;
using Types::Structure;

TEST(ProofNet, ChecksHandMadeNets) {
  struct Case {
    std::string_view input;
    // Leaves are numbered from 1, left to right, whatever the brackets: in [ ( a * b ) | ( -a * -b
    // ) ] the link {2, 4} joins b and -b.
    std::vector<std::pair<std::size_t, std::size_t>> links;
    std::vector<std::size_t> ones;
    // The bot comes first, then the leaf it hangs from: {3, 1} in [ a | -a | bot ] hangs leaf 3
    // from leaf 1.
    std::vector<std::pair<std::size_t, std::size_t>> jumps;
    Kind kind;
    // Compared in full, so a row that leaves it out demands an empty message.
    std::string_view message = "";
  };
  // Where two leaves are at fault, the message names the lower: in [ 1 | bot | bot ] it is leaf 2
  // with its 2 jumps, though leaf 3 has none.
  const Case cases[] = {
      {"[ a | -a ]", {{1, 2}}, {}, {}, Kind::Correct},
      {"( a * -a )", {{1, 2}}, {}, {}, Kind::Cycle},
      {"[ ( a * b ) | ( -a * -b ) ]", {{1, 3}, {2, 4}}, {}, {}, Kind::Cycle},
      {"[ [ -a | -b ] | ( a * b ) ]", {{1, 3}, {2, 4}}, {}, {}, Kind::Correct},
      {"( [ a | b ] * [ -a | -b ] )", {{1, 3}, {2, 4}}, {}, {}, Kind::Cycle},  // no edge closes it: two pars do
      {"[ a | -a | b | -b ]", {{1, 2}, {3, 4}}, {}, {}, Kind::Apart},
      {"[ bot | 1 ]", {}, {2}, {{1, 2}}, Kind::Correct},
      {"[ a | -a | bot ]", {{1, 2}}, {}, {{3, 1}}, Kind::Correct},
      {"( [ a | -a ] * bot )", {{1, 2}}, {}, {{3, 1}}, Kind::Cycle},
      {"[ -bot | bot ]", {{1, 2}}, {}, {}, Kind::Correct},
      {"[ 1 | 1 ]", {}, {1, 2}, {}, Kind::Apart},
      {"bot", {}, {}, {}, Kind::Ill_formed, "leaf 1 (bot) has 0 jumps"},
      {"[ a | -b ]", {{1, 2}}, {}, {}, Kind::Ill_formed, "link 1-2 joins a and -b"},
      {"[ a | -a ]", {}, {}, {}, Kind::Ill_formed, "leaf 1 (a) is in no link"},
      {"[ a | -a | -a ]", {{1, 2}, {1, 3}}, {}, {}, Kind::Ill_formed, "leaf 1 (a) is in 2 links"},
      {"[ a | -a ]", {{1, 5}}, {}, {}, Kind::Ill_formed, "link 1-5: no such leaf (the structure has 2)"},
      {"1", {}, {}, {}, Kind::Ill_formed, "leaf 1 (1) is in ones 0 times"},
      {"[ a | -a ]", {{1, 2}}, {1}, {}, Kind::Ill_formed, "ones: leaf 1 (a) is not 1"},
      {"[ a | -a ]", {{1, 2}}, {}, {{1, 2}}, Kind::Ill_formed, "jump 1>2: leaf 1 (a) is not bot"},
      {"[ 1 | bot ]", {}, {1}, {{2, 2}}, Kind::Ill_formed, "jump 2>2: a bot hangs from itself"},
      {"[ -bot | bot ]", {{1, 2}}, {}, {{2, 1}}, Kind::Ill_formed, "leaf 2 (bot) is linked and jumps"},
      {"[ 1 | bot | bot ]", {}, {1}, {{2, 1}, {2, 1}}, Kind::Ill_formed, "leaf 2 (bot) has 2 jumps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Prove::Net_check check = Prove::check_net(Testing::parse(c.input), {c.links, c.ones, c.jumps});
    EXPECT_EQ(check.kind, c.kind);
    EXPECT_EQ(check.message, c.message);
  }
}

// Leaves, and a net on them that links each to its partner: pairs of dual atoms and of -bot and
// bot, 1s, and bots that jump to any other leaf, set out in a random order under random brackets.
struct Random_net {
  Structure s;
  Net net;
};

// Builds a tree over leaves [lo, hi), which must not be empty, and keeps their order, so the leaf
// at index i is number i + 1 in the result.
Structure random_tree(std::mt19937& random, const std::vector<Structure>& leaves, std::size_t lo, std::size_t hi) {
  if (hi - lo == 1) return random() % 6 ? leaves[lo] : Structure::par({leaves[lo]});
  // Two leaves leave room for only one cut, so without the min a draw of three parts would loop
  // below for ever.
  std::size_t parts = std::min<std::size_t>(hi - lo, 2 + random() % 2);
  std::vector<std::size_t> cuts{lo, hi};
  while (cuts.size() < parts + 1) {
    // Falls in lo + 1 to hi - 1, so no part is empty; a cut drawn twice is drawn again. Cuts 0, 5,
    // 2 sort to the ranges [0, 2) and [2, 5).
    std::size_t cut = lo + 1 + random() % (hi - lo - 1);
    if (std::find(cuts.begin(), cuts.end(), cut) == cuts.end()) cuts.push_back(cut);
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<Structure> elements;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) elements.push_back(random_tree(random, leaves, cuts[i], cuts[i + 1]));
  return Structure::compound(random() % 2 ? Types::Kind::Par : Types::Kind::Times, std::move(elements));
}

Random_net random_net(std::mt19937& random) {
  std::vector<Structure> items;
  std::vector<std::size_t> partner;  // of each linked item; SIZE_MAX for 1 and a bot that jumps
  auto add = [&](Structure s, std::size_t with) { items.push_back(std::move(s)), partner.push_back(with); };
  // At least one pair, so there are two items or more and the modulus items.size() - 1 further
  // down is not zero.
  for (std::size_t k = 1 + random() % 4; k-- > 0;) {
    std::string name = random() % 4 ? std::string(1, "ab"[random() % 2]) : "bot";
    // The size is read before the push: the first pair gets partners 1 and 0, each the index of
    // the other.
    add(Structure::atom(name), items.size() + 1);
    add(Structure::neg_atom(name), items.size() - 1);
  }
  for (std::size_t k = random() % 4; k-- > 0;) add(random() % 2 ? Types::one() : Types::bot(), SIZE_MAX);
  std::vector<std::size_t> place(items.size());
  std::iota(place.begin(), place.end(), 0);
  std::shuffle(place.begin(), place.end(), random);
  std::vector<Structure> leaves(items.size());
  Random_net r;
  for (std::size_t i = 0; i < items.size(); ++i) {
    leaves[place[i]] = items[i];
    // Steps on from the leaf's own place by 1 to n - 1, so a bot never hangs from itself: of 3
    // leaves, the one at place 2 can draw leaf 1 or 2, not 3.
    std::size_t at = place[i] + 1, other = 1 + (place[i] + 1 + random() % (items.size() - 1)) % items.size();
    // The test i < partner[i] records a pair once, from its first item. A bot paired with -bot is
    // linked here and must get no jump below, or the net would be ill-formed.
    if (partner[i] != SIZE_MAX && i < partner[i]) r.net.links.push_back({at, place[partner[i]] + 1});
    if (partner[i] == SIZE_MAX && is_one(items[i])) r.net.ones.push_back(at);
    if (partner[i] == SIZE_MAX && is_bot(items[i])) r.net.jumps.push_back({at, other});
  }
  r.s = random_tree(random, leaves, 0, leaves.size());
  return r;
}

// The witness is true of the switching it names: a cycle of distinct nodes each joined to the next
// (two nodes by two edges), or parts of all the nodes that no edge joins.
void expect_witness(const Testing::Switchings& graph, const Prove::Net_check& check) {
  std::map<Prove::Path, std::size_t> kept(check.switching.begin(), check.switching.end());
  // Equal sizes, with every par found in the next line, mean that the switching names exactly the
  // graph's pars, each with a premise counted from 1.
  ASSERT_EQ(kept.size(), graph.pars.size());
  for (const auto& [path, below] : graph.pars) ASSERT_TRUE(kept.count(path) && kept[path] >= 1 && kept[path] <= below.size());
  Testing::Switchings::Edges edges = graph.edges(kept);
  if (check.kind == Kind::Cycle) {
    std::vector<std::size_t> nodes;
    for (const Prove::Path& p : check.cycle) nodes.push_back(graph.node.at(p));
    ASSERT_GE(nodes.size(), 2u);
    EXPECT_EQ(std::set<std::size_t>(nodes.begin(), nodes.end()).size(), nodes.size());
    auto between = [&](std::size_t x, std::size_t y) {
      return std::count_if(edges.begin(), edges.end(), [&](auto e) { return e == std::pair{x, y} || e == std::pair{y, x}; });
    };
    // With two nodes both rounds look at the same pair, so a single edge would pass twice; a real
    // cycle there needs two edges.
    for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_GE(between(nodes[i], nodes[(i + 1) % nodes.size()]), nodes.size() == 2 ? 2 : 1);
    return;
  }
  // SIZE_MAX marks a node that no part has claimed; one left over fails the count below.
  std::vector<std::size_t> part_of(graph.node.size(), SIZE_MAX);
  for (std::size_t k = 0; k < check.parts.size(); ++k)
    for (const Prove::Path& p : check.parts[k]) part_of[graph.node.at(p)] = k;
  EXPECT_GE(check.parts.size(), 2u);
  EXPECT_EQ(std::count(part_of.begin(), part_of.end(), SIZE_MAX), 0);
  for (auto [x, y] : edges) EXPECT_EQ(part_of[x], part_of[y]);
}

// check_net and every switching tried one by one agree, and each witness holds.
TEST(ProofNet, AgreesWithEverySwitchingTried) {
  std::mt19937 random(5);
  bool seen[2] = {false, false};
  for (int round = 0; round < 4000; ++round) {
    Random_net r = random_net(random);
    SCOPED_TRACE(Testing::shown(r.s));
    Prove::Net_check check = Prove::check_net(r.s, r.net);
    Testing::Switchings graph(r.s, r.net);
    // The generator builds only well-formed nets, so this answer would mean that it and the
    // checker disagree on the rules.
    ASSERT_NE(check.kind, Kind::Ill_formed) << check.message;
    // A tree is both connected and free of cycles, so Cycle and Apart both count as false here;
    // only the witness tells them apart.
    EXPECT_EQ(check.kind == Kind::Correct, graph.every_switching_a_tree());
    seen[check.kind == Kind::Correct] = true;
    if (check.kind != Kind::Correct) expect_witness(graph, check);
  }
  EXPECT_TRUE(seen[0] && seen[1]);  // both answers were put to the test
}

}  // namespace
