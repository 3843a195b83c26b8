/*
 * Decides whether links, ones and jumps over a structure's leaves make a proof net. The leaf
 * bookkeeping is validated first, because building the graph indexes leaves by the net's numbers
 * without checking them. The formula tree plus links and jumps then becomes a graph, and a
 * union-find merges its nodes until nothing more can merge. A failure is handed on with the
 * premise chosen for each par, from which the witness is built.
 */
#include "rules/net_graph.h"

#include "rules/proof_net.h"

namespace Prove {

using Types::Kind;

namespace {

// The id is taken before the recursion, so nodes are numbered in preorder and leaves from left to
// right. `path` is shared by the whole walk and is restored after each element.
std::size_t add_nodes(const Structure& s, Path& path, Net_graph& g) {
  std::size_t id = g.paths.size();
  g.paths.push_back(path);
  if (s.is_atom()) {
    g.leaves.push_back(id);
    return id;
  }
  std::vector<std::size_t> below;
  for (std::size_t i = 0; i < s.elements().size(); ++i) {
    path.push_back(static_cast<std::int64_t>(i) + 1);
    below.push_back(add_nodes(s.elements()[i], path, g));
    path.pop_back();
  }
  // A par of one element has nothing to choose, so its edge is kept in every switching, like those
  // of a times.
  if (s.kind() == Kind::Par && below.size() > 1) {
    g.pars.push_back({id, std::move(below)});
  } else {
    for (std::size_t b : below) g.kept.push_back({id, b});
  }
  return id;
}

std::string shown(const Structure& leaf) { return (leaf.kind() == Kind::NegAtom ? "-" : "") + leaf.name(); }

}  // namespace

Net_graph tree_graph(const Structure& s) {
  Net_graph g;
  Path path;
  add_nodes(s, path, g);
  return g;
}

// Needs a net that ill_formed() passes: leaf numbers count from 1 and are not checked here.
Net_graph net_graph(const Structure& s, const Net& net) {
  Net_graph g = tree_graph(s);
  for (const auto& pairs : {net.links, net.jumps})
    for (auto [x, y] : pairs) g.kept.push_back({g.leaves[x - 1], g.leaves[y - 1]});
  return g;
}

std::optional<std::string> ill_formed(const Structure& s, const Net& net) {
  std::vector<Structure> leaves = leaves_of(s);
  std::size_t n = leaves.size();
  // Indexes `leaves`, so call it only once outside(i) is known to be false.
  auto leaf = [&](std::size_t i) { return "leaf " + std::to_string(i) + " (" + shown(leaves[i - 1]) + ")"; };
  auto pair = [](std::size_t x, std::size_t y, const char* sep) { return std::to_string(x) + sep + std::to_string(y); };
  auto outside = [&](std::size_t i) { return i < 1 || i > n; };
  std::string no_leaf = ": no such leaf (the structure has " + std::to_string(n) + ")";
  std::vector<int> linked(n + 1), ones(n + 1), jumps(n + 1);
  for (auto [x, y] : net.links) {
    if (outside(x) || outside(y)) return "link " + pair(x, y, "-") + no_leaf;
    const Structure &a = leaves[x - 1], &b = leaves[y - 1];
    if (a.kind() == b.kind() || a.name() != b.name() || is_one(a) || is_one(b))
      return "link " + pair(x, y, "-") + " joins " + shown(a) + " and " + shown(b);
    ++linked[x], ++linked[y];
  }
  for (std::size_t k : net.ones) {
    if (outside(k)) return "one " + std::to_string(k) + no_leaf;
    if (!is_one(leaves[k - 1])) return "ones: " + leaf(k) + " is not 1";
    ++ones[k];
  }
  for (auto [b, t] : net.jumps) {
    if (outside(b) || outside(t)) return "jump " + pair(b, t, ">") + no_leaf;
    if (!is_bot(leaves[b - 1])) return "jump " + pair(b, t, ">") + ": " + leaf(b) + " is not bot";
    if (b == t) return "jump " + pair(b, t, ">") + ": a bot hangs from itself";
    ++jumps[b];
  }
  for (std::size_t i = 1; i <= n; ++i) {
    const Structure& l = leaves[i - 1];
    if (is_one(l) && ones[i] != 1) return leaf(i) + " is in ones " + std::to_string(ones[i]) + " times";
    if (linked[i] > 1) return leaf(i) + " is in " + std::to_string(linked[i]) + " links";
    // Exactly one of the two: a bot with one link and one jump sums to 2 and fails, as does one
    // with neither.
    if (is_bot(l) && linked[i] + jumps[i] != 1)
      return leaf(i) + (linked[i] ? " is linked and jumps" : " has " + std::to_string(jumps[i]) + " jumps");
    if (!is_one(l) && !is_bot(l) && !linked[i]) return leaf(i) + " is in no link";
  }
  return std::nullopt;
}

Node_parts::Node_parts(std::size_t nodes) : m_up(nodes), m_count(nodes) {
  for (std::size_t i = 0; i < nodes; ++i) m_up[i] = i;
}

// Halves the path as it climbs, so even a lookup changes m_up.
std::size_t Node_parts::find(std::size_t x) {
  while (m_up[x] != x) x = m_up[x] = m_up[m_up[x]];
  return x;
}

bool Node_parts::unite(std::size_t x, std::size_t y) {
  x = find(x), y = find(y);
  if (x == y) return false;
  m_up[x] = y;
  --m_count;
  return true;
}

// Contraction: the ends of every kept edge merge, and a par with the one part all its premises lead
// to; an edge within one part closes a cycle. A net is what contracts to one part.
Net_check check_net(const Structure& s, const Net& net) {
  if (std::optional<std::string> wrong = ill_formed(s, net)) {
    Net_check c;
    c.kind = Net_check::Kind::Ill_formed, c.message = *wrong;
    return c;
  }
  Net_graph g = net_graph(s, net);
  Node_parts parts(g.paths.size());
  Pars_kept kept(g.pars.size(), 0);  // a merged par may keep any premise: all lead into its part
  for (auto [x, y] : g.kept)
    if (!parts.unite(x, y)) return cycle_in(g, kept);
  std::vector<bool> merged(g.pars.size());
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t p = 0; p < g.pars.size(); ++p) {
      if (merged[p]) continue;
      std::size_t own = parts.find(g.pars[p].node), to = parts.find(g.pars[p].premises[0]);
      bool one_part = true;
      for (std::size_t j = 0; j < g.pars[p].premises.size(); ++j) {
        std::size_t at = parts.find(g.pars[p].premises[j]);
        // The par's own part already reaches premise j, so keeping that premise closes a cycle.
        if (at == own) return kept[p] = j, cycle_in(g, kept);
        one_part &= at == to;
      }
      // `own` and `to` differ here, or the loop above would have returned, so unite() gives true
      // and another pass follows.
      if (one_part) merged[p] = changed = parts.unite(own, to);
    }
  }
  if (parts.count() == 1) return {};
  // Each switching has the kept edges plus one per par, and connecting N nodes takes N - 1. A par
  // of a, -a, b, -b with links 1-2 and 3-4 has 5 nodes, 2 kept edges and 1 par: 4 < 5, so any
  // choice leaves it apart.
  if (g.kept.size() + g.pars.size() + 1 < g.paths.size()) return apart_in(g, kept);  // too few edges to connect
  return cycle_in(g, cycle_through_parts(g, parts, merged, kept));
}

}  // namespace Prove
