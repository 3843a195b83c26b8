/*
 * Searches for a proof by linking atoms to their duals and bots to other parts, until the whole
 * structure is one part without a cycle. A State keeps the parts as a union-find, with the links
 * made and the pars and bots still open. The constructor prepares the start state; find copies it
 * and runs search, which first lets propagate take the forced steps and then branches on one bot
 * or atom. A branch works on a copy, so a failed try needs no undoing. The scratch lists are
 * shared by all depths and hold only until the next call that refills them.
 */
#include "search/linking.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Prove {

// Atoms get an index of their own beside their node number: m_atoms leads from index to node,
// m_atom_of back. Partners and the lists of a name hold atom indices, parts hold nodes.
Linking::Linking(std::vector<Node> nodes, bool two_cycles)
    : m_nodes(std::move(nodes)), m_atom_of(m_nodes.size(), none), m_two_cycles(two_cycles) {
  State& s = m_start;
  s.part.resize(m_nodes.size());
  // Every node must be its own root before the next loop hangs children under their times, since a
  // child may be numbered before or after it.
  for (std::uint32_t x = 0; x < m_nodes.size(); ++x) s.part[x] = x;
  std::unordered_map<std::uint32_t, std::uint32_t> name_index;
  for (std::uint32_t x = 0; x < m_nodes.size(); ++x) {
    const Node& n = m_nodes[x];
    if (n.kind == Kind::Times)
      for (std::uint32_t c : n.children) s.part[c] = x;  // a times edge stays in every switching
    if (n.kind == Kind::Par) m_pars.push_back(x);
    if (n.kind == Kind::Bot) m_bots.push_back(x);
    if (n.kind != Kind::Atom) continue;
    auto [at, fresh] = name_index.try_emplace(n.name, static_cast<std::uint32_t>(m_names.size()));
    if (fresh) m_names.emplace_back();
    auto index = static_cast<std::uint32_t>(m_atoms.size());
    m_atom_of[x] = index;
    m_atoms.push_back(x);
    m_name_of.push_back(at->second);
    (n.negated ? m_names[at->second].negated : m_names[at->second].positive).push_back(index);
  }
  s.partner.assign(m_atoms.size(), none);
  s.par_open.assign(m_pars.size(), 1);
  s.bot_open.assign(m_bots.size(), 1);
  s.unlinked = m_atoms.size();
  for (const Name& n : m_names) s.name_unlinked.push_back(static_cast<std::uint32_t>(n.positive.size() + n.negated.size()));
}

// Counts the possible links by name: two positive and three negated occurrences make 6.
std::size_t Linking::pairs() const {
  std::size_t sum = 0;
  for (const Name& n : m_names) sum += n.positive.size() * n.negated.size();
  return sum;
}

// Valid only after find has returned Derivable; m_found holds no state otherwise.
std::uint32_t Linking::partner(std::uint32_t atom_node) const { return m_atoms[m_found->partner[m_atom_of[atom_node]]]; }

// Shortens the path while walking it, so the state changes but the parts do not.
std::uint32_t Linking::find(State& s, std::uint32_t x) {
  while (s.part[x] != x) x = s.part[x] = s.part[s.part[x]];
  return x;
}

// An open par keeps one premise edge in each switching. If two different pars both have an edge
// between the same two parts, some switching keeps both and closes a cycle, so the state is
// refuted.
bool Linking::note_premise_edges(State& s) {
  m_edges.clear();
  if (!m_two_cycles) return true;
  for (std::uint32_t i = 0; i < m_pars.size(); ++i) {
    if (!s.par_open[i]) continue;
    std::uint32_t own = find(s, m_pars[i]);
    for (std::uint32_t c : m_nodes[m_pars[i]].children) {
      // A premise already in the par's own part gives no edge here; propagate refuses that case
      // itself.
      std::uint32_t r = find(s, c);
      if (r != own) m_edges.push_back({std::min(own, r), std::max(own, r), i});
    }
  }
  // Sorting brings edges between the same parts together, so comparing neighbours suffices. Two
  // edges of one par do not clash, as a switching keeps only one of them.
  std::sort(m_edges.begin(), m_edges.end());
  for (std::size_t i = 1; i < m_edges.size(); ++i)
    if (m_edges[i - 1].low == m_edges[i].low && m_edges[i - 1].high == m_edges[i].high && m_edges[i - 1].par != m_edges[i].par)
      return false;
  // Each part's neighbours across an edge, as lists side by side.
  m_first_neighbour.assign(m_nodes.size() + 1, 0);
  // Counts are stored one place up so that the running sum turns them into starting offsets: with
  // edges 0-1 and 0-2 the counts 2, 1, 1 become offsets 0, 2, 3, 4.
  for (const Edge& e : m_edges) ++m_first_neighbour[e.low + 1], ++m_first_neighbour[e.high + 1];
  for (std::size_t x = 0; x < m_nodes.size(); ++x) m_first_neighbour[x + 1] += m_first_neighbour[x];
  m_neighbours.resize(2 * m_edges.size());
  m_fill.assign(m_first_neighbour.begin(), m_first_neighbour.end() - 1);
  for (const Edge& e : m_edges) m_neighbours[m_fill[e.low]++] = e.high, m_neighbours[m_fill[e.high]++] = e.low;
  return true;
}

// Parts only grow: an edge between two parts that are still whole is still there, and a part that
// has grown has at least the neighbours it had.
void Linking::mark_joined(std::uint32_t own) {
  m_marked.resize(m_nodes.size(), 0);
  // A new mark value outdates all earlier marks without clearing them; only when the counter wraps
  // to 0 must the old ones be wiped.
  if (++m_mark == 0) std::fill(m_marked.begin(), m_marked.end(), 0), m_mark = 1;
  // With two-cycles switched off no neighbour lists are ever built, and nothing is marked.
  if (own + 1 >= m_first_neighbour.size()) return;
  for (std::uint32_t i = m_first_neighbour[own]; i < m_first_neighbour[own + 1]; ++i) m_marked[m_neighbours[i]] = m_mark;
}

// False means the two were already in one part, so a further edge between them would close a
// cycle.
bool Linking::merge(State& s, std::uint32_t a, std::uint32_t b) {
  a = find(s, a), b = find(s, b);
  if (a == b) return false;
  s.part[a] = b;
  return true;
}

// Takes atom indices, not nodes. The partners and counts are changed even when the result is
// false, so the caller has to give up the state then.
bool Linking::link(State& s, std::uint32_t a, std::uint32_t b) {
  s.partner[a] = b, s.partner[b] = a;
  s.unlinked -= 2;
  s.name_unlinked[m_name_of[a]] -= 2;
  return merge(s, m_atoms[a], m_atoms[b]);
}

// Steps add up over all calls of find, which is why m_end is set relative to the count so far.
void Linking::tick() {
  if (++m_steps > m_end) throw Out_of_steps{};
  if (std::chrono::steady_clock::now() > m_deadline) throw Out_of_steps{};  // a step can be long: look every time
}

// Refills m_open with the unlinked atoms of n, positive ones first, each with its current part and
// ascending by atom. The name's index comes from its address, so n must be an element of m_names
// itself.
bool Linking::unlinked(State& s, const Name& n) {
  m_open[0].clear(), m_open[1].clear();
  if (s.name_unlinked[static_cast<std::size_t>(&n - m_names.data())] == 0) return false;
  for (int sign = 0; sign < 2; ++sign)
    for (std::uint32_t a : sign ? n.negated : n.positive)
      if (s.partner[a] == none) m_open[sign].push_back({a, find(s, m_atoms[a])});
  return !m_open[0].empty() || !m_open[1].empty();
}

// Repeats the forced steps until a round changes nothing, as each merge can close another par or
// leave another atom a single partner. False means the state has no proof.
bool Linking::propagate(State& s) {
  for (bool changed = true; changed;) {
    changed = false;
    if (!note_premise_edges(s)) return false;
    for (std::size_t i = 0; i < m_pars.size(); ++i) {
      if (!s.par_open[i]) continue;
      std::uint32_t own = find(s, m_pars[i]), first = none;
      bool one_part = true;
      for (std::uint32_t c : m_nodes[m_pars[i]].children) {
        std::uint32_t r = find(s, c);
        // The par is already connected to this premise, so the switching that keeps that edge has
        // a cycle.
        if (r == own) return false;
        if (first == none) first = r;
        one_part = one_part && r == first;
      }
      if (!one_part) continue;
      // Once the premises lie in one part it no longer matters which edge a switching keeps, so
      // the par joins them for good.
      merge(s, own, first);
      s.par_open[i] = 0;
      changed = true;
    }
    for (const Name& n : m_names) {
      if (!unlinked(s, n)) continue;
      for (int sign = 0; sign < 2; ++sign)
        for (std::size_t i = 0; i < m_open[sign].size();) {
          // Copied, not referenced: the call of unlinked after a link rewrites the list this pair
          // comes from.
          auto [a, own] = m_open[sign][i];
          std::uint32_t partners = 0, only = none;
          mark_joined(own);
          for (const auto& [b, part] : m_open[1 - sign]) {
            if (part == own || joined(part)) continue;
            if (++partners > 1) break;  // not forced: no need to count further
            only = b;
          }
          // An atom with no partner left outside its part and its neighbours can never be linked.
          if (partners == 0) return false;
          if (partners > 1) {
            ++i;
            continue;
          }
          if (!link(s, a, only)) return false;
          changed = true;
          unlinked(s, n);  // the parts have merged: on from the atom after a
          // The lists are shorter now, so the old position is useless; the pair with the largest
          // part finds the first atom after a. Atoms passed over before are looked at again in the
          // next round.
          auto next = std::upper_bound(m_open[sign].begin(), m_open[sign].end(), std::pair{a, UINT32_MAX});
          i = static_cast<std::size_t>(next - m_open[sign].begin());
        }
    }
  }
  return !cut_off(s);
}

// Whether the parts can still come together: joined where a name still has unlinked atoms in both,
// and where a par still open meets its premises, the parts form groups that only the bots left can
// join, each bot two groups at most.
bool Linking::cut_off(State& s) {
  // Groups are built in a copy of the parts, so these hopeful joins leave the state itself alone.
  std::vector<std::uint32_t>& group = m_group;
  group.resize(m_nodes.size());
  m_roots.clear();
  for (std::uint32_t x = 0; x < m_nodes.size(); ++x)
    if ((group[x] = find(s, x)) == x) m_roots.push_back(x);
  auto top = [&](std::uint32_t x) {
    while (group[x] != x) x = group[x] = group[group[x]];
    return x;
  };
  auto join = [&](std::uint32_t a, std::uint32_t b) { group[top(a)] = top(b); };
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    const Name& n = m_names[i];
    if (s.name_unlinked[i] == 0) continue;
    std::uint32_t first = none;
    for (const auto* list : {&n.positive, &n.negated})
      for (std::uint32_t a : *list) {
        if (s.partner[a] != none) continue;
        if (first == none) first = m_atoms[a];
        else join(m_atoms[a], first);
      }
  }
  auto bots = static_cast<std::size_t>(std::count(s.bot_open.begin(), s.bot_open.end(), 1));
  // A par joins its premises' group when they have come to one, or at once while bots are left.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t i = 0; i < m_pars.size(); ++i) {
      if (!s.par_open[i]) continue;
      const auto& premises = m_nodes[m_pars[i]].children;
      std::uint32_t first = top(premises[0]);
      bool one = bots > 0 || std::all_of(premises.begin(), premises.end(), [&](std::uint32_t c) { return top(c) == first; });
      if (!one) continue;
      // With bots left each par joins whatever its premises do, so one pass is enough; without
      // them a join can bring another par's premises together, hence the repeat.
      for (std::uint32_t c : premises)
        if (top(c) != top(m_pars[i])) join(c, m_pars[i]), changed = bots == 0;
    }
  }
  std::size_t groups = 0;
  for (std::uint32_t x : m_roots) groups += top(x) == x;
  // Each bot can reduce the groups by one at most: with one bot, two groups may still become one,
  // but three cannot.
  return groups > bots + 1;
}

// Only one open bot or atom is branched on, and that loses no proof, since each of them must be
// joined to something in the end.
bool Linking::search(State& s, std::size_t depth) {
  tick();
  if (!propagate(s)) return false;
  if (s.unlinked == 0) {
    auto open = std::find(s.bot_open.begin(), s.bot_open.end(), 1);
    if (open == s.bot_open.end()) {
      // With everything linked a structure can still lie in pieces, and that is no proof.
      std::uint32_t root = find(s, 0);
      for (std::uint32_t x = 0; x < m_nodes.size(); ++x)
        if (find(s, x) != root) return false;
      m_found = s;
      return true;
    }
    // The bot jumps to some other part.
    std::uint32_t bot = m_bots[static_cast<std::size_t>(open - s.bot_open.begin())], own = find(s, bot);
    Frame& frame = this->frame(depth);
    auto& targets = frame.order;
    targets.clear();
    for (std::uint32_t x = 0; x < m_nodes.size(); ++x)
      if (find(s, x) == x && x != own) targets.push_back({m_noise.draw(), x});
    std::sort(targets.begin(), targets.end());
    for (const auto& [key, target] : targets) {
      State& t = frame.state;
      t = s;
      // The bot is closed in the copy only, so the next target starts again from s.
      t.bot_open[static_cast<std::size_t>(open - s.bot_open.begin())] = 0;
      merge(t, bot, target);
      if (search(t, depth + 1)) return true;
    }
    return false;
  }
  // The unlinked atom with fewest partners outside its part, and those partners in the seed's order.
  std::uint32_t best = none;
  std::vector<std::uint32_t>& candidates = m_candidates;
  std::vector<std::uint32_t>& partners = m_partners;
  candidates.clear();
  std::uint64_t best_key = UINT64_MAX;
  for (const Name& n : m_names) {
    if (!unlinked(s, n)) continue;
    for (int sign = 0; sign < 2; ++sign)
      for (const auto& [a, own] : m_open[sign]) {
        partners.clear();
        mark_joined(own);
        for (const auto& [b, part] : m_open[1 - sign]) {
          if (part == own || joined(part)) continue;
          partners.push_back(b);
          if (partners.size() > (best_key >> 32)) break;  // more than the best so far: not taken
        }
        // The count fills the upper half and noise the lower, so fewer partners win and ties fall
        // at random. With a best of 3, counting stops at 4, which can no longer win, while another
        // 3 still may.
        std::uint64_t key = std::uint64_t{partners.size()} << 32 | (m_noise.draw() & 0xffffffffu);
        if (key < best_key) best_key = key, best = a, candidates = partners;
      }
  }
  // The candidates move into this depth's frame before the recursion, because deeper calls
  // overwrite the shared m_candidates.
  Frame& frame = this->frame(depth);
  auto& order = frame.order;
  order.clear();
  for (std::uint32_t b : candidates) order.push_back({m_noise.draw(), b});
  std::sort(order.begin(), order.end());
  for (const auto& [key, b] : order) {
    State& t = frame.state;
    t = s;
    if (link(t, best, b) && search(t, depth + 1)) return true;
  }
  return false;
}

// Frames are kept for reuse by later branches at the same depth. Callers hold the reference while
// deeper calls add frames, so growth must not move existing ones.
Linking::Frame& Linking::frame(std::size_t depth) {
  while (m_frames.size() <= depth) m_frames.emplace_back();
  return m_frames[depth];
}

// Not_derivable means that each branch was refuted, whereas Unknown only says that the steps or
// the time ran out. Each call starts afresh from m_start, so it can be repeated with another seed.
Verdict Linking::find(std::size_t steps, std::uint64_t seed, std::chrono::steady_clock::time_point deadline) {
  m_deadline = deadline;
  m_end = m_steps + steps;
  m_noise = Noise(seed, seed * 0x9e3779b97f4a7c15ULL + 0x2545f4914f6cdd1dULL, false);
  m_found.reset();
  try {
    State s = m_start;
    return search(s, 0) ? Verdict::Derivable : Verdict::Not_derivable;
  } catch (const Out_of_steps&) {
    return Verdict::Unknown;
  }
}

}  // namespace Prove
