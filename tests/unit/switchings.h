#pragma once

#include <cstddef>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "rules/proof_net.h"

namespace Testing {

// A net's switchings tried one by one, on a graph built here apart from the library's: the oracle
// that check_net is measured against.
struct Switchings {
  using Edges = std::vector<std::pair<std::size_t, std::size_t>>;
  std::map<Prove::Path, std::size_t> node;  // each node of the formula tree by its path
  std::vector<std::size_t> leaf;            // leaf number - 1 -> node
  Edges fixed;                              // times and one-element par edges, links, jumps
  std::map<Prove::Path, std::vector<std::size_t>> pars;  // each par of two or more elements: its elements' nodes

  Switchings(const Types::Structure& s, const Prove::Net& net) {
    Prove::Path path;
    add(s, path);
    for (auto [x, y] : net.links) fixed.push_back({leaf[x - 1], leaf[y - 1]});
    for (auto [b, t] : net.jumps) fixed.push_back({leaf[b - 1], leaf[t - 1]});
  }

  std::size_t add(const Types::Structure& s, Prove::Path& path) {
    std::size_t id = node.size();
    node[path] = id;
    if (s.is_atom()) return leaf.push_back(id), id;
    std::vector<std::size_t> below;
    for (std::size_t i = 0; i < s.elements().size(); ++i) {
      path.push_back(static_cast<std::int64_t>(i) + 1);
      below.push_back(add(s.elements()[i], path));
      path.pop_back();
    }
    if (s.kind() == Types::Kind::Par && below.size() > 1) pars[path] = below;
    for (std::size_t b : below)
      if (s.kind() != Types::Kind::Par || below.size() == 1) fixed.push_back({id, b});
    return id;
  }

  // The edges of the switching that keeps, at each par's path, its element numbered from 1.
  Edges edges(const std::map<Prove::Path, std::size_t>& kept) const {
    Edges out = fixed;
    for (const auto& [path, below] : pars) out.push_back({node.at(path), below[kept.at(path) - 1]});
    return out;
  }

  std::vector<std::size_t> parts(const Edges& edges) const {  // each node's part, by its least node
    std::vector<std::size_t> up(node.size());
    std::iota(up.begin(), up.end(), 0);
    auto find = [&](std::size_t x) {
      while (up[x] != x) x = up[x];
      return x;
    };
    for (auto [x, y] : edges) {
      std::size_t a = find(x), b = find(y);
      up[std::max(a, b)] = std::min(a, b);
    }
    for (std::size_t& p : up) p = find(p);
    return up;
  }

  bool is_tree(const Edges& edges) const {
    std::vector<std::size_t> p = parts(edges);
    return edges.size() + 1 == node.size() && std::all_of(p.begin(), p.end(), [](std::size_t x) { return x == 0; });
  }

  bool every_switching_a_tree() const {
    std::map<Prove::Path, std::size_t> kept;
    for (const auto& [path, below] : pars) kept[path] = 1;
    for (;;) {
      if (!is_tree(edges(kept))) return false;
      auto at = kept.begin();
      for (; at != kept.end() && at->second == pars.at(at->first).size(); ++at) at->second = 1;
      if (at == kept.end()) return true;
      ++at->second;
    }
  }
};

}  // namespace Testing
