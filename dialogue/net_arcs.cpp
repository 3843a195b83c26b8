#include "dialogue/net_arcs.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace Prove::Drawing {

namespace {

// The depths by one sweep over the arcs by right end, narrower first at one end: each arc is one
// above the highest before it that ends right of its left end, so above every arc within it (sharing
// an end counts, and of two equal arcs the earlier) and every arc crossing in from its left. A tree
// of maxima over the right ends, reversed, gives that highest.
void set_depths(std::vector<Arc>& arcs, std::size_t leaves) {
  std::vector<std::size_t> order(arcs.size());
  std::iota(order.begin(), order.end(), 0);
  auto key = [&](std::size_t a) { return std::tuple(arcs[a].right, leaves - arcs[a].left, a); };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<int> highest(leaves + 1, -1);  // a Fenwick tree of maxima, at leaves - right
  for (std::size_t a : order) {
    int below = -1;
    for (std::size_t i = leaves - arcs[a].left - 1; i > 0; i -= i & (~i + 1)) below = std::max(below, highest[i]);
    arcs[a].depth = below + 1;
    for (std::size_t i = leaves - arcs[a].right; i <= leaves; i += i & (~i + 1))
      highest[i] = std::max(highest[i], arcs[a].depth);
  }
}

}  // namespace

std::vector<Arc> arcs_of(const Net& net, std::size_t leaves) {
  std::vector<Arc> arcs;
  auto add = [&](std::pair<std::size_t, std::size_t> ends, bool is_jump) {
    auto [a, b] = std::minmax(ends.first, ends.second);
    if (a >= 1 && b <= leaves && a != b) arcs.push_back({a - 1, b - 1, is_jump});
  };
  for (const auto& link : net.links) add(link, false);
  for (const auto& jump : net.jumps) add(jump, true);
  set_depths(arcs, leaves);
  return arcs;
}

std::vector<std::vector<End>> ends_at_leaves(const std::vector<Arc>& arcs, const Net& net, std::size_t leaves) {
  std::vector<std::vector<End>> ends(leaves);
  for (std::size_t a = 0; a < arcs.size(); ++a) {
    ends[arcs[a].left].push_back({a, false});
    ends[arcs[a].right].push_back({a, true});
  }
  for (std::size_t one : net.ones)
    if (one >= 1 && one <= leaves) ends[one - 1].push_back({no_arc, false});
  auto place = [&](const End& e) {  // from the left lowest first, the stub, to the right highest first
    if (e.arc == no_arc) return std::tuple(1, 0, e.arc);
    int depth = arcs[e.arc].depth;
    return e.is_right_end ? std::tuple(0, depth, e.arc) : std::tuple(2, -depth, e.arc);
  };
  for (std::vector<End>& at : ends)
    std::sort(at.begin(), at.end(), [&](const End& a, const End& b) { return place(a) < place(b); });
  return ends;
}

}  // namespace Prove::Drawing
