/*
 * Handles the pars that are not yet merged, by reading the parts their premises lead to now.
 * merge_pars() contracts those whose premises agree, while note_premise_edges() records the rest
 * as edges between parts and builds the neighbour lists that joined_by_premise() reads.
 * switching_cycle() works on those recorded edges, so they must be noted again after a merge
 * before it is asked about the new parts.
 */
#include "search/proof_structure.h"
#include "search/switching_cycles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Prove {

// Merges take effect at once, so a later par in the same pass already sees them. `merged` is only
// ever set to true, so the caller has to clear it. A merge refused over labels also returns false.
bool Proof_structure::merge_pars(bool& merged) {
  for (Par& par : m_pars) {
    if (par.count == 0) continue;
    std::uint32_t own = find(par.node), first = find(m_premises[par.first]);
    bool one_part = true;
    for (std::uint32_t j = 0; j < par.count; ++j) {
      std::uint32_t c = find(m_premises[par.first + j]);
      if (c == own) return false;
      one_part = one_part && c == first;
    }
    if (!one_part) continue;
    if (!merge(own, first)) return false;
    // Written through put() so that the trail can reopen the par.
    put(par.count, 0u);
    merged = true;
  }
  return true;
}

bool Proof_structure::note_premise_edges() {
  m_edges.clear(), m_first_neighbour.clear();
  // With the lists left empty, joined_by_premise() answers false for any two parts.
  if (!m_two_cycles) return true;
  for (std::uint32_t p = 0; p < m_pars.size(); ++p) {
    const Par& par = m_pars[p];
    if (par.count == 0) continue;
    std::uint32_t own = find(par.node);
    for (std::uint32_t j = 0; j < par.count; ++j) {
      std::uint32_t c = find(m_premises[par.first + j]);
      if (c == own) return false;
      m_edges.push_back({std::min(own, c), std::max(own, c), p});
    }
  }
  std::sort(m_edges.begin(), m_edges.end());
  // Sorting puts edges between the same parts side by side, so comparing neighbours is enough. Two
  // edges (1, 4) of one par pass, since a switching keeps only one of them; from pars 0 and 2 they
  // fail.
  for (std::size_t i = 1; i < m_edges.size(); ++i) {
    const Edge& a = m_edges[i - 1];
    const Edge& b = m_edges[i];
    if (a.low == b.low && a.high == b.high && a.par != b.par) return false;
  }
  // Each part's neighbours across an edge, as lists side by side: counted, then each list filled
  // from its end, which leaves each part's start where its count was.
  m_first_neighbour.assign(m_part.size() + 1, 0);
  for (const Edge& e : m_edges) ++m_first_neighbour[e.low], ++m_first_neighbour[e.high];
  // For edges (0, 1) and (0, 2) among three parts the sums are 2, 3, 4, 4, and filling leaves the
  // starts 0, 2, 3, 4. The extra last entry lets part x's list end at entry x + 1.
  for (std::size_t x = 1; x < m_first_neighbour.size(); ++x) m_first_neighbour[x] += m_first_neighbour[x - 1];
  m_neighbours.resize(2 * m_edges.size());
  for (const Edge& e : m_edges) m_neighbours[--m_first_neighbour[e.low]] = e.high, m_neighbours[--m_first_neighbour[e.high]] = e.low;
  return true;
}

bool Proof_structure::switching_cycle() const {
  if (m_edges.empty()) return false;
  std::vector<std::uint32_t> parts;  // the parts the edges join, numbered from 0 for the test
  for (const Edge& e : m_edges) parts.push_back(e.low), parts.push_back(e.high);
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  // Parts 3, 7 and 9 become 0, 1 and 2, so the test is sized by the parts that have edges.
  auto number = [&](std::uint32_t part) {
    return static_cast<std::uint32_t>(std::lower_bound(parts.begin(), parts.end(), part) - parts.begin());
  };
  std::vector<Coloured_edge> edges;
  for (const Edge& e : m_edges) edges.push_back({number(e.low), number(e.high), e.par});
  return has_switching_cycle(parts.size(), edges);
}

}  // namespace Prove
