#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Prove {

// The contracted proof structure as a graph: its parts are the vertices, and each par not yet
// merged gives one edge per premise, from its own part to that premise's part, in the par's own
// colour. A switching keeps one premise of each par; a cycle of the graph that no switching breaks
// is one whose consecutive edges differ in colour.
struct Coloured_edge {
  std::uint32_t a, b;    // the parts it joins
  std::uint32_t colour;  // its par
};

// Whether the graph has a cycle whose consecutive edges differ in colour. Exact: a vertex z such
// that each component of the rest meets z in one colour only lies on no such cycle, and can go; a
// graph with no such cycle always has such a vertex, so the graph empties exactly when it has none.
bool has_switching_cycle(std::size_t vertices, const std::vector<Coloured_edge>& edges);

}  // namespace Prove
