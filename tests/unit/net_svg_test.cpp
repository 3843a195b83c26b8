#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/large_stack.h"
#include "dialogue/net_svg.h"
#include "tests/unit/net_samples.h"
#include "tests/unit/net_svg_reading.h"

namespace {

using Link = std::pair<std::size_t, std::size_t>;
using Testing::Picture;
using Testing::Shape;
using Testing::Text;

// The leaf (numbered from 1) an arc's end at (x, y) sits on: the nearest leaf, just above its top
// and within its column; 0 when there is none.
std::size_t leaf_under(const std::vector<const Text*>& leaves, double x, double y) {
  auto nearest = std::min_element(leaves.begin(), leaves.end(), [&](const Text* a, const Text* b) {
    return std::abs(a->glyph.x - x) < std::abs(b->glyph.x - x);
  });
  if (nearest == leaves.end()) return 0;
  const Testing::Box& box = (*nearest)->box;
  double half = std::max((box.right - box.left) / 2, 12.0);
  bool above = y < box.top && y >= box.top - 6 && std::abs((*nearest)->glyph.x - x) <= half;
  return above ? static_cast<std::size_t>(nearest - leaves.begin()) + 1 : 0;
}

// The links an arc group draws, each as its two leaves, sorted.
std::vector<Link> drawn(const Picture& p, const std::vector<const Text*>& leaves, const std::string& group) {
  std::vector<Link> out;
  for (const Shape& arc : p.groups.at(group)) {
    EXPECT_LT(arc.x1, arc.x2);
    EXPECT_LT(arc.top, arc.y1);
    out.push_back({leaf_under(leaves, arc.x1, arc.y1), leaf_under(leaves, arc.x2, arc.y2)});
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Link> expected(std::vector<Link> links, std::size_t leaves) {  // as drawn: in range, left end first
  std::vector<Link> out;
  for (auto [a, b] : links)
    if (a >= 1 && b >= 1 && a <= leaves && b <= leaves && a != b) out.push_back(std::minmax(a, b));
  std::sort(out.begin(), out.end());
  return out;
}

// Arcs: an arc within another is lower; two over a common stretch are at two heights; an arc over
// no stretch of another is at the lowest height, however long.
void check_heights(const Picture& p) {
  std::vector<const Shape*> arcs;
  for (const char* group : {"links", "jumps"})
    for (const Shape& arc : p.groups.at(group)) arcs.push_back(&arc);
  double lowest = 0;
  for (const Shape* a : arcs) lowest = std::max(lowest, a->top);
  for (const Shape* a : arcs) {
    bool alone = true;
    for (const Shape* b : arcs) {
      if (a == b) continue;
      bool shared = std::max(a->x1, b->x1) < std::min(a->x2, b->x2);
      if (a->x1 < b->x1 && b->x2 < a->x2) {
        EXPECT_GT(b->top, a->top) << "an arc within another is not lower";
      }
      if (shared) {
        EXPECT_NE(a->top, b->top) << "two arcs over one stretch at one height";
      }
      alone = alone && !shared;
    }
    if (alone) {
      EXPECT_EQ(a->top, lowest) << "an arc alone is raised";
    }
  }
}

void check(const Testing::Net_sample& sample) {
  SCOPED_TRACE(sample.name + ": " + Testing::shown(sample.s));
  Picture p = Testing::read_picture(Prove::net_svg_document(sample.s, sample.net));
  ASSERT_GT(p.width, 0);
  for (const char* group : {"trees", "bars", "links", "ones", "jumps"}) ASSERT_TRUE(p.groups.count(group)) << group;
  std::string console = Testing::shown(sample.s);
  console.erase(std::unique(console.begin(), console.end(), [](char a, char b) { return a == ' ' && b == ' '; }), console.end());
  EXPECT_EQ(Testing::trees_read(p, sample.s), console);
  for (std::size_t i = 0; i < p.texts.size(); ++i) {
    const Testing::Box& b = p.texts[i].box;
    EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= p.width && b.bottom <= p.height) << p.texts[i].glyph.text;
    for (std::size_t j = i + 1; j < p.texts.size(); ++j)
      EXPECT_FALSE(Testing::overlap(b, p.texts[j].box)) << p.texts[i].glyph.text << " on " << p.texts[j].glyph.text;
  }
  for (const auto& [group, shapes] : p.groups)
    for (const Shape& shape : shapes)
      for (const Testing::Segment& s : shape.segments) {
        EXPECT_TRUE(std::min(s.x1, s.x2) >= 0 && std::max(s.x1, s.x2) <= p.width && std::min(s.y1, s.y2) >= 0 &&
                    std::max(s.y1, s.y2) <= p.height) << group << " outside";
        if (group == "bars") continue;  // a bar is over its own name, read with it
        for (const Text& t : p.texts) EXPECT_FALSE(Testing::crosses(s, t.box)) << group << " across " << t.glyph.text;
      }
  std::size_t count = Prove::leaves_of(sample.s).size();
  if (count == 0) return;
  int top_row = p.texts.front().baseline;
  for (const Text& t : p.texts) top_row = std::min(top_row, t.baseline);
  std::vector<const Text*> leaves;
  for (const Text& t : p.texts)
    if (t.baseline == top_row) leaves.push_back(&t);
  std::sort(leaves.begin(), leaves.end(), [](const Text* a, const Text* b) { return a->glyph.x < b->glyph.x; });
  ASSERT_EQ(leaves.size(), count);
  EXPECT_EQ(drawn(p, leaves, "links"), expected(sample.net.links, count));
  EXPECT_EQ(drawn(p, leaves, "jumps"), expected(sample.net.jumps, count));
  std::vector<std::size_t> ones, wanted = sample.net.ones;
  for (const Shape& stub : p.groups.at("ones")) ones.push_back(leaf_under(leaves, stub.x1, stub.y1));
  std::sort(ones.begin(), ones.end());
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(ones, wanted);
  check_heights(p);
}

TEST(NetSvg, HandMadeNetsReadBackWithNothingOverlapping) {
  for (const Testing::Net_sample& sample : Testing::hand_made_nets()) check(sample);
}

// The pictures are read back with regular expressions, which recurse per character matched: on a
// large stack, as the sanitizers' frames are big.
TEST(NetSvg, RandomNetsOfManyLeavesReadBackWithNothingOverlapping) {
  Prove::run_with_large_stack([] {
    std::mt19937 random(11);
    for (int i = 0; i < 12; ++i) check(Testing::random_net(random, i < 6 ? 1 + i * 3 : 200));
  });
}

// A leaf's column and the height of an arc depend on the net, never on how many leaves there are.
void no_shrinking_for_wide_nets() {
  std::string small = Prove::net_svg_document(Testing::parse("[ a | -a ]"), {.links = {{1, 2}}, .ones = {}, .jumps = {}});
  std::string wide_line = "[ a | -a";
  for (int i = 0; i < 300; ++i) wide_line += " | b | -b";
  Prove::Net wide{.links = {{1, 2}}, .ones = {}, .jumps = {}};
  for (std::size_t i = 0; i < 300; ++i) wide.links.push_back({3 + 2 * i, 4 + 2 * i});
  Picture a = Testing::read_picture(small), b = Testing::read_picture(Prove::net_svg_document(Testing::parse(wide_line + " ]"), wide));
  EXPECT_EQ(a.groups.at("links")[0].segments.size(), b.groups.at("links")[0].segments.size());
  EXPECT_EQ(a.groups.at("links")[0].x2 - a.groups.at("links")[0].x1, b.groups.at("links")[0].x2 - b.groups.at("links")[0].x1);
  EXPECT_EQ(a.groups.at("links")[0].top, b.groups.at("links")[0].top);
  EXPECT_EQ(a.texts.front().baseline, b.texts.front().baseline);
  EXPECT_GT(b.width, 600 * 20);
}

TEST(NetSvg, NoShrinkingForWideNets) {
  Prove::run_with_large_stack([] { no_shrinking_for_wide_nets(); });
}

}  // namespace
