/*
 * Checks the search for a cycle that uses at most one edge of each colour, first on small graphs
 * written by hand, then against a brute-force answer on 3000 random ones. The brute force goes
 * through the choices of one edge per colour and joins vertices until an edge closes a cycle. The
 * generator has a fixed seed, so a failing round can be repeated.
 */
#include "search/switching_cycles.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

using Prove::Coloured_edge;

TEST(SwitchingCycles, SmallGraphs) {
  struct Case {
    const char* what;
    std::size_t vertices;
    std::vector<Coloured_edge> edges;
    bool cycle;
  };
  // An edge is its two ends and then its colour. Two edges 0-1 of colour 0 make no cycle, as only
  // one is kept; give the second colour 1 and both stay, which closes one.
  const Case cases[] = {
      {"nothing", 3, {}, false},
      {"a premise in its own part", 2, {{0, 0, 0}}, true},
      {"two premises of one par to one part", 2, {{0, 1, 0}, {0, 1, 0}}, false},
      {"two pars between the same parts", 2, {{0, 1, 0}, {1, 0, 1}}, true},
      {"a triangle of three pars", 3, {{0, 1, 0}, {1, 2, 1}, {2, 0, 2}}, true},
      {"a triangle where one par has two sides", 3, {{0, 1, 0}, {0, 2, 0}, {1, 2, 1}}, false},
      {"a square of alternating pars", 4, {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {3, 0, 1}}, true},
      {"a star of one par", 4, {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Prove::has_switching_cycle(c.vertices, c.edges), c.cycle);
  }
}

// Every switching, one edge of each colour kept: whether one of them has a cycle.
bool some_switching_has_a_cycle(std::size_t vertices, const std::vector<Coloured_edge>& edges, std::size_t colours) {
  // of[c] lists the edges of colour c, and pick[c] says which of them the current switching keeps.
  std::vector<std::vector<std::size_t>> of(colours);
  for (std::size_t e = 0; e < edges.size(); ++e) of[edges[e].colour].push_back(e);
  std::vector<std::size_t> pick(colours, 0);
  for (;;) {
    std::vector<std::size_t> part(vertices);
    std::iota(part.begin(), part.end(), 0);
    auto find = [&](std::size_t x) {
      while (part[x] != x) x = part[x];
      return x;
    };
    for (std::size_t c = 0; c < colours; ++c) {
      if (of[c].empty()) continue;
      const Coloured_edge& e = edges[of[c][pick[c]]];
      std::size_t a = find(e.a), b = find(e.b);
      // The ends are already connected, so this edge closes a cycle. An edge from a vertex to
      // itself is caught here too.
      if (a == b) return true;
      part[a] = b;
    }
    // Counts through the picks like an odometer, lowest colour first: with 2 and 3 edges the picks
    // run 00, 10, 01, 11, 02, 12. Colours without edges are passed over, and running off the end
    // means every switching was tried.
    std::size_t c = 0;
    while (c < colours && (of[c].empty() || ++pick[c] == of[c].size())) pick[c++] = 0;
    if (c == colours) return false;
  }
}

TEST(SwitchingCycles, AgreeWithEverySwitching) {
  std::mt19937 random(11);
  int cycles = 0;
  for (int round = 0; round < 3000; ++round) {
    std::size_t vertices = 2 + random() % 6, colours = 1 + random() % 5;
    std::vector<Coloured_edge> edges;
    for (std::uint32_t c = 0; c < colours; ++c) {  // a par's edges all leave its own part
      std::uint32_t own = random() % vertices;
      for (std::size_t k = 0, n = 2 + random() % 2; k < n; ++k) {
        std::uint32_t to = random() % vertices;
        // An edge back to its own part would be a cycle by itself, so it is dropped. A colour can
        // thus end up with one edge or none.
        if (to != own) edges.push_back({own, to, c});
      }
    }
    bool expected = some_switching_has_a_cycle(vertices, edges, colours);
    cycles += expected;
    ASSERT_EQ(Prove::has_switching_cycle(vertices, edges), expected) << "round " << round;
  }
  EXPECT_GT(cycles, 300);  // both answers well represented
  EXPECT_LT(cycles, 2700);
}

}  // namespace
