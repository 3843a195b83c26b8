#include "search/switching_cycles.h"

#include <algorithm>

namespace Prove {

namespace {

constexpr std::uint32_t none = UINT32_MAX;

class Graph {
 public:
  Graph(std::size_t vertices, const std::vector<Coloured_edge>& edges) : m_edges(edges), m_at(vertices), m_alive(vertices, 1) {
    for (std::uint32_t e = 0; e < edges.size(); ++e) {
      m_at[edges[e].a].push_back(e);
      m_at[edges[e].b].push_back(e);
    }
  }

  // Takes away every vertex that lies on no cycle whose consecutive edges differ: whether all went.
  bool empties() {
    std::vector<std::uint32_t> todo;
    for (std::uint32_t v = 0; v < m_at.size(); ++v) todo.push_back(v);
    std::size_t left = m_at.size();
    while (left > 0) {
      // Cheap first: a vertex whose edges all have one colour.
      bool gone = false;
      while (!todo.empty()) {
        std::uint32_t v = todo.back();
        todo.pop_back();
        if (m_alive[v] && colours_at(v) <= 1) remove(v, todo), --left, gone = true;
      }
      if (gone) continue;
      std::uint32_t z = none;
      for (std::uint32_t v = 0; v < m_at.size() && z == none; ++v)
        if (m_alive[v] && one_colour_per_component(v)) z = v;
      if (z == none) return false;
      remove(z, todo), --left;
    }
    return true;
  }

 private:
  std::uint32_t other(std::uint32_t e, std::uint32_t v) const { return m_edges[e].a == v ? m_edges[e].b : m_edges[e].a; }

  std::size_t colours_at(std::uint32_t v) const {
    std::uint32_t first = none;
    for (std::uint32_t e : m_at[v]) {
      if (!m_alive[other(e, v)]) continue;
      if (first == none) first = m_edges[e].colour;
      else if (m_edges[e].colour != first) return 2;
    }
    return first == none ? 0 : 1;
  }

  void remove(std::uint32_t v, std::vector<std::uint32_t>& todo) {
    m_alive[v] = 0;
    for (std::uint32_t e : m_at[v])
      if (m_alive[other(e, v)]) todo.push_back(other(e, v));
  }

  // Whether every component of the graph without z meets z in edges of one colour only.
  bool one_colour_per_component(std::uint32_t z) {
    m_component.assign(m_at.size(), none);
    std::vector<std::uint32_t> stack;
    for (std::uint32_t start : m_at[z]) {
      std::uint32_t s = other(start, z);
      if (!m_alive[s] || m_component[s] != none) continue;
      m_component[s] = s;
      stack.push_back(s);
      std::uint32_t colour = none;
      while (!stack.empty()) {
        std::uint32_t v = stack.back();
        stack.pop_back();
        for (std::uint32_t e : m_at[v]) {
          std::uint32_t w = other(e, v);
          if (w == z) {
            if (colour == none) colour = m_edges[e].colour;
            else if (colour != m_edges[e].colour) return false;
          } else if (m_alive[w] && m_component[w] == none) {
            m_component[w] = s;
            stack.push_back(w);
          }
        }
      }
    }
    return true;
  }

  const std::vector<Coloured_edge>& m_edges;
  std::vector<std::vector<std::uint32_t>> m_at;  // per vertex: its edges
  std::vector<std::uint8_t> m_alive;
  std::vector<std::uint32_t> m_component;  // scratch
};

}  // namespace

bool has_switching_cycle(std::size_t vertices, const std::vector<Coloured_edge>& edges) {
  // A premise in its par's own part closes a cycle in every switching that keeps it.
  if (std::any_of(edges.begin(), edges.end(), [](const Coloured_edge& e) { return e.a == e.b; })) return true;
  return !Graph(vertices, edges).empties();
}

}  // namespace Prove
