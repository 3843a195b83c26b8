#include "search/sequent_net.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace Prove {

Net::Net(const Formulas& formulas, bool two_cycles, const std::vector<Id>& roots) : m_two_cycles(two_cycles) {
  // Scratch kept from one structure to the next: structures are built many times a second.
  thread_local std::vector<std::pair<Id, std::uint32_t>> todo;  // formula, its node
  thread_local std::vector<std::pair<std::uint32_t, std::uint32_t>> atoms;  // name << 1 | negated, node
  thread_local std::vector<std::uint32_t> start, next, kept;
  todo.clear(), atoms.clear();
  std::size_t nodes = 0;
  for (Id f : roots) nodes += formulas[f].nodes;
  m_part.reserve(nodes);
  todo.reserve(nodes);
  atoms.reserve(nodes);
  m_premises.reserve(nodes);
  m_pars.reserve(nodes);
  for (Id f : roots) todo.push_back({f, node()});
  while (!todo.empty()) {
    auto [f, at] = todo.back();
    todo.pop_back();
    const Formula& g = formulas[f];
    if (g.tag == Tag::One || g.tag == Tag::Bot) m_units = true;
    if (g.tag == Tag::Bot) ++m_bots;
    if (g.tag == Tag::Literal) atoms.push_back({g.name << 1 | g.negated, at});
    if (g.tag == Tag::Par) m_pars.push_back({at, static_cast<std::uint32_t>(m_premises.size()), 0});
    for (Id e : g.elements) {
      std::uint32_t child = node();
      if (g.tag == Tag::Times)
        m_part[child] = at;  // a times edge stays in every switching
      else
        m_premises.push_back(child), ++m_pars.back().count;
      todo.push_back({e, child});
    }
  }
  // The atoms by name and sign, each group in the order of its nodes.
  std::size_t keys = 2 * formulas.names();
  start.assign(keys + 1, 0);
  for (const auto& [key, at] : atoms) ++start[key + 1];
  for (std::size_t key = 0; key < keys; ++key) start[key + 1] += start[key];
  next.assign(start.begin(), start.end() - 1);
  m_atoms.resize(atoms.size());
  for (const auto& [key, at] : atoms) m_atoms[next[key]++] = at;
  for (std::size_t key = 0; key < keys; ++key)
    if (start[key + 1] - start[key] > 1) std::sort(m_atoms.begin() + start[key], m_atoms.begin() + start[key + 1]);
  for (std::size_t name = 0; 2 * name < keys; ++name)
    if (start[2 * name + 2] > start[2 * name])
      m_names.push_back({start[2 * name], start[2 * name + 1], start[2 * name + 2], start[2 * name + 2] - start[2 * name]});
  // The nodes that times edges join are one from the start: each part keeps one node, numbered in
  // the order of the nodes (the roots first, as they were), and the rest are known by their part's.
  kept.resize(m_part.size());
  std::uint32_t parts = 0;
  for (std::uint32_t x = 0; x < m_part.size(); ++x) kept[x] = m_part[x] == x ? parts++ : kept[find(x)];
  for (std::uint32_t& at : m_atoms) at = kept[at];
  for (std::uint32_t& at : m_premises) at = kept[at];
  for (Par& par : m_pars) par.node = kept[par.node];
  m_part.resize(parts);
  for (std::uint32_t x = 0; x < parts; ++x) m_part[x] = x;
  m_linked.assign(m_atoms.size(), 0);
  m_label.assign(m_part.size(), no_label);
  m_ring.assign(m_part.size(), none);
  m_atom_count.assign(m_part.size(), 0);
  m_next_atom.resize(m_atoms.size());
  m_name_of.resize(m_atoms.size());
  for (std::uint32_t n = 0; n < m_names.size(); ++n)
    for (std::uint32_t i = m_names[n].first; i < m_names[n].end; ++i) {
      m_name_of[i] = n;
      std::uint32_t part = find(m_atoms[i]);
      std::uint32_t& ring = m_ring[part];
      m_next_atom[i] = ring == none ? i : m_next_atom[ring];
      if (ring == none) ring = i; else m_next_atom[ring] = i;
      ++m_atom_count[part];
    }
  m_queued.assign(m_names.size(), 1);
  for (std::uint32_t n = static_cast<std::uint32_t>(m_names.size()); n-- > 0;) m_queue.push_back(n);
}

bool Net::contract() {
  if (m_settled) return true;  // the same structure as when last contracted, to which nothing more is forced
  // The edges are seen before any link is asked about: the structure may have been taken back.
  if (!note_premise_edges()) return false;
  for (bool merged = true; merged;) {
    while (!m_queue.empty()) {
      std::uint32_t n = m_queue.back();
      m_queue.pop_back();
      put(m_queued[n], std::uint8_t{0});
      int forced = link_forced(m_names[n]);
      if (forced < 0) return false;
      if (forced > 0) ask_again(n);  // an atom asked before a link may have one partner left now
    }
    merged = false;
    if (!merge_pars(merged)) return false;
  }
  // Asking the names again about the pairs of parts that edges join anew finds more forced links,
  // but costs more than they save: 2 to 4 times as long on a derivable one of 500 atoms.
  if (!note_premise_edges()) return false;
  put(m_settled, true);
  return true;
}

bool Net::merge_pars(bool& merged) {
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
    put(par.count, 0u);
    merged = true;
  }
  return true;
}

bool Net::note_premise_edges() {
  m_edges.clear();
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
  for (std::size_t i = 1; i < m_edges.size(); ++i) {
    const Edge& a = m_edges[i - 1];
    const Edge& b = m_edges[i];
    if (a.low == b.low && a.high == b.high && a.par != b.par) return false;
  }
  return true;
}

bool Net::link(std::uint32_t x, std::uint32_t y) {
  if (find(x) == find(y)) return false;
  for (std::uint32_t at : {x, y}) {
    auto i = static_cast<std::uint32_t>(std::find(m_atoms.begin(), m_atoms.end(), at) - m_atoms.begin());
    if (m_linked[i]) continue;
    put(m_linked[i], std::uint8_t{1});
    put(m_settled, false);
    std::uint32_t& open = m_names[m_name_of[i]].open;
    put(open, open - 1);
    ask_again(m_name_of[i]);
  }
  return merge(x, y);
}

Verdict Net::verdict() {
  if (!contract() || !connectable()) return Verdict::Not_derivable;
  if (m_units || std::find(m_linked.begin(), m_linked.end(), 0) != m_linked.end()) return Verdict::Unknown;
  std::uint32_t root = find(0);
  for (std::uint32_t x = 0; x < m_part.size(); ++x)
    if (find(x) != root) return Verdict::Not_derivable;
  return Verdict::Derivable;
}

bool Net::connectable() {
  std::vector<std::uint32_t> group(m_part.size());
  for (std::uint32_t x = 0; x < group.size(); ++x) group[x] = find(x);
  auto top = [&](std::uint32_t x) {
    while (group[x] != x) x = group[x] = group[group[x]];
    return x;
  };
  auto join = [&](std::uint32_t a, std::uint32_t b) {
    a = top(a), b = top(b);
    if (a != b) group[a] = b;
    return a != b;
  };
  for (const Name& n : m_names) {
    std::uint32_t first = UINT32_MAX;
    for (std::uint32_t i = n.first; i < n.end && n.open > 0; ++i)
      if (!m_linked[i]) first == UINT32_MAX ? void(first = m_atoms[i]) : void(join(m_atoms[i], first));
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (const Par& par : m_pars) {
      if (par.count == 0) continue;
      const std::uint32_t* premises = &m_premises[par.first];
      bool one = m_bots > 0 || std::all_of(premises, premises + par.count, [&](std::uint32_t c) { return top(c) == top(premises[0]); });
      if (!one) continue;
      for (std::uint32_t j = 0; j < par.count; ++j) changed = join(premises[j], par.node) || changed;
    }
  }
  std::uint32_t groups = 0;
  for (std::uint32_t x = 0; x < group.size(); ++x) groups += top(x) == x;
  return groups <= m_bots + 1;
}

int Net::link_forced(Name& n) {
  if (n.open == 0) return 0;
  std::uint32_t open[2][8];
  std::uint32_t count[2] = {0, 0};
  for (std::uint32_t i = n.first; i < n.end; ++i) {
    if (m_linked[i]) continue;
    int sign = i >= n.negated;
    if (count[sign] == 8) return 0;  // many partners: rarely forced, and costly to ask
    open[sign][count[sign]++] = i;
  }
  // Which pairs may still be linked, asked once for each pair and again after each link.
  std::uint8_t may[8][8];
  auto ask = [&] {
    for (std::uint32_t a = 0; a < count[0]; ++a)
      for (std::uint32_t b = 0; b < count[1]; ++b)
        may[a][b] = !m_linked[open[0][a]] && !m_linked[open[1][b]] && may_link(m_atoms[open[0][a]], m_atoms[open[1][b]]);
  };
  ask();
  int linked = 0;
  for (int sign = 0; sign < 2; ++sign)
    for (std::uint32_t a = 0; a < count[sign]; ++a) {
      std::uint32_t x = open[sign][a];
      if (m_linked[x]) continue;
      std::uint32_t partners = 0, partner = 0;
      for (std::uint32_t b = 0; b < count[1 - sign]; ++b)
        if (sign == 0 ? may[a][b] : may[b][a]) ++partners, partner = open[1 - sign][b];
      if (partners == 0) return -1;
      if (partners > 1) continue;
      put(m_linked[x], std::uint8_t{1}), put(m_linked[partner], std::uint8_t{1});
      put(n.open, n.open - 2);
      if (!merge(m_atoms[x], m_atoms[partner])) return -1;
      linked = 1;
      ask();
    }
  return linked;
}

}  // namespace Prove
