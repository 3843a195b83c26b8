#include <algorithm>
#include <map>

#include "rules/internal_error.h"
#include "rules/net_graph.h"

namespace Prove {

namespace {

using Edges = std::vector<std::pair<std::size_t, std::size_t>>;

Edges switching_edges(const Net_graph& g, const Pars_kept& kept) {
  Edges edges = g.kept;
  for (std::size_t p = 0; p < g.pars.size(); ++p) edges.push_back({g.pars[p].node, g.pars[p].premises[kept[p]]});
  return edges;
}

Net_check in_switching(Net_check::Kind kind, const Net_graph& g, const Pars_kept& kept) {
  Net_check c;
  c.kind = kind;
  for (std::size_t p = 0; p < g.pars.size(); ++p) c.switching.push_back({g.paths[g.pars[p].node], kept[p] + 1});
  return c;
}

// The path from x to y in a forest, by its adjacency: a walk back from y along the parents found.
std::vector<std::size_t> forest_path(const std::vector<std::vector<std::size_t>>& next, std::size_t x, std::size_t y) {
  std::vector<std::size_t> parent(next.size(), SIZE_MAX), queue{x};
  parent[x] = x;
  for (std::size_t i = 0; i < queue.size(); ++i)
    for (std::size_t z : next[queue[i]])
      if (parent[z] == SIZE_MAX) parent[z] = queue[i], queue.push_back(z);
  std::vector<std::size_t> path{y};
  while (path.back() != x) path.push_back(parent[path.back()]);
  return path;
}

}  // namespace

// The first edge that joins two nodes already joined closes the cycle: with the forest's path between them.
Net_check cycle_in(const Net_graph& g, const Pars_kept& kept) {
  Node_parts parts(g.paths.size());
  std::vector<std::vector<std::size_t>> next(g.paths.size());
  for (auto [x, y] : switching_edges(g, kept)) {
    if (parts.unite(x, y)) {
      next[x].push_back(y), next[y].push_back(x);
      continue;
    }
    Net_check c = in_switching(Net_check::Kind::Cycle, g, kept);
    for (std::size_t n : forest_path(next, x, y)) c.cycle.push_back(g.paths[n]);
    return c;
  }
  internal_error(15);  // the switching was chosen to have a cycle
}

Net_check apart_in(const Net_graph& g, const Pars_kept& kept) {
  Node_parts parts(g.paths.size());
  for (auto [x, y] : switching_edges(g, kept)) parts.unite(x, y);
  std::map<std::size_t, std::size_t> part_of_root;
  Net_check c = in_switching(Net_check::Kind::Apart, g, kept);
  for (std::size_t n = 0; n < g.paths.size(); ++n) {
    auto [at, fresh] = part_of_root.try_emplace(parts.find(n), c.parts.size());
    if (fresh) c.parts.emplace_back();
    c.parts[at->second].push_back(g.paths[n]);
  }
  return c;
}

// A search through the parts for a cycle of premise edges of pars not merged, each par's at most
// once: some switching of a structure that is no net but has enough edges keeps one.
Pars_kept cycle_through_parts(const Net_graph& g, Node_parts& parts, const std::vector<bool>& merged, Pars_kept kept) {
  struct Edge {
    std::size_t to, par, premise;
  };
  std::map<std::size_t, std::vector<Edge>> next;
  for (std::size_t p = 0; p < g.pars.size(); ++p) {
    if (merged[p]) continue;
    std::size_t own = parts.find(g.pars[p].node);
    for (std::size_t j = 0; j < g.pars[p].premises.size(); ++j) {
      std::size_t at = parts.find(g.pars[p].premises[j]);
      next[own].push_back({at, p, j}), next[at].push_back({own, p, j});
    }
  }
  std::vector<bool> used(g.pars.size());
  std::map<std::size_t, bool> on_path;
  std::vector<Edge> path;
  auto extend = [&](auto& self, std::size_t at, std::size_t start) -> bool {
    for (const Edge& e : next[at]) {
      if (used[e.par] || (e.to != start && on_path[e.to])) continue;
      path.push_back(e);
      if (e.to == start) return true;
      used[e.par] = on_path[e.to] = true;
      if (self(self, e.to, start)) return true;
      used[e.par] = on_path[e.to] = false;
      path.pop_back();
    }
    return false;
  };
  for (auto& [start, edges] : next) {
    on_path[start] = true;
    if (extend(extend, start, start)) {
      for (const Edge& e : path) kept[e.par] = e.premise;
      return kept;
    }
    on_path[start] = false;
  }
  internal_error(14);  // a structure that does not contract and has enough edges has such a cycle
}

}  // namespace Prove
