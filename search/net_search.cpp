#include "search/net_search.h"

#include <algorithm>
#include <unordered_map>

namespace Prove {

Net_search::Net_search(const std::vector<Node>& nodes, std::size_t roots, bool two_cycles, bool switching_cycles)
    : m_structure(structure_of(nodes, roots, two_cycles, switching_cycles)), m_nodes(nodes.size()) {
  m_structure.record_to(&m_trail);
}

// The names numbered in the order they first occur.
Proof_structure Net_search::structure_of(const std::vector<Node>& nodes, std::size_t roots, bool two_cycles, bool switching_cycles) {
  std::unordered_map<std::uint32_t, std::uint32_t> local;
  std::vector<std::uint32_t> name_of(nodes.size(), 0);
  for (std::size_t x = 0; x < nodes.size(); ++x)
    if (nodes[x].kind == Tag::Literal)
      name_of[x] = local.try_emplace(nodes[x].name, static_cast<std::uint32_t>(local.size())).first->second;
  std::vector<std::uint32_t> root_nodes(roots);
  for (std::uint32_t r = 0; r < roots; ++r) root_nodes[r] = r;
  auto shape = [&](std::uint32_t x) {
    return Proof_structure::Shape{nodes[x].kind, nodes[x].negated, name_of[x], nodes[x].children};
  };
  return Proof_structure(root_nodes, local.size(), nodes.size(), shape,
                         {.two_cycles = two_cycles,
                          .contraction = Proof_structure::Contraction::Every_name,
                          .breadth_first = true,
                          .switching_cycles = switching_cycles});
}

std::size_t Net_search::pairs() const {
  std::size_t sum = 0;
  for (const Proof_structure::Name& n : m_structure.names()) sum += std::size_t{n.negated - n.first} * (n.end - n.negated);
  return sum;
}

bool Net_search::tick() {
  if (++m_steps > m_end) return false;
  return std::chrono::steady_clock::now() <= m_deadline;  // a step can be long: look every time
}

Net_search::Choices& Net_search::choices(std::size_t depth) {
  while (m_choices.size() <= depth) m_choices.emplace_back();
  m_choices[depth].clear();
  return m_choices[depth];
}

Verdict Net_search::search(std::size_t depth) {
  if (!tick()) return Verdict::Unknown;
  if (!m_structure.contract() || !m_structure.connectable()) return Verdict::Not_derivable;
  if (m_structure.open_atoms() == 0) return jump(depth);
  std::uint32_t best = choose();
  Choices& order = choices(depth);
  for (std::uint32_t b : m_candidates) order.push_back({m_noise.draw(), b});
  return try_each(order, depth, true, best);
}

Verdict Net_search::jump(std::size_t depth) {
  std::uint32_t bot = m_structure.open_bot();
  if (bot == Proof_structure::none) {
    if (!m_structure.is_one_part()) return Verdict::Not_derivable;
    m_found.assign(m_nodes, Proof_structure::none);
    for (std::uint32_t a = 0; a < m_structure.atom_count(); ++a)
      m_found[m_structure.occurrence(a)] = m_structure.occurrence(m_structure.partner(a));
    return Verdict::Derivable;
  }
  // The bot jumps to some other part.
  std::uint32_t own = m_structure.bot_part(bot);
  Choices& targets = choices(depth);
  for (std::uint32_t x = 0; x < m_structure.size(); ++x)
    if (m_structure.part(x) == x && x != own) targets.push_back({m_noise.draw(), x});
  return try_each(targets, depth, false, bot);
}

Verdict Net_search::try_each(Choices& choices, std::size_t depth, bool link, std::uint32_t from) {
  std::sort(choices.begin(), choices.end());
  for (const auto& [key, to] : choices) {
    std::size_t mark = m_trail.mark();
    bool made = link ? m_structure.link_atoms(from, to) : (m_structure.jump(from, to), true);
    Verdict outcome = made ? search(depth + 1) : Verdict::Not_derivable;
    if (outcome != Verdict::Not_derivable) return outcome;
    m_trail.undo(mark);
  }
  return Verdict::Not_derivable;
}

std::uint32_t Net_search::choose() {
  std::uint32_t best = Proof_structure::none;
  m_candidates.clear();
  std::uint64_t best_key = UINT64_MAX;
  for (const Proof_structure::Name& n : m_structure.names()) {
    if (n.open == 0) continue;
    m_open[0].clear(), m_open[1].clear();
    for (std::uint32_t a = n.first; a < n.end; ++a)
      if (!m_structure.is_linked(a)) m_open[a >= n.negated].push_back({a, m_structure.atom_part(a)});
    for (int sign = 0; sign < 2; ++sign)
      for (const auto& [a, own] : m_open[sign]) {
        m_partners.clear();
        for (const auto& [b, part] : m_open[1 - sign]) {
          if (!m_structure.may_join(own, part)) continue;
          m_partners.push_back(b);
          if (m_partners.size() > (best_key >> 32)) break;  // more than the best so far: not taken
        }
        std::uint64_t key = std::uint64_t{m_partners.size()} << 32 | (m_noise.draw() & 0xffffffffu);
        if (key < best_key) best_key = key, best = a, m_candidates = m_partners;
      }
  }
  return best;
}

Verdict Net_search::find(std::size_t steps, std::uint64_t seed, std::chrono::steady_clock::time_point deadline) {
  m_deadline = deadline;
  m_end = m_steps + steps;
  m_noise = Noise(seed, seed * 0x9e3779b97f4a7c15ULL + 0x2545f4914f6cdd1dULL, false);  // never quiet: every order a draw
  m_found.clear();
  m_trail.undo(0);  // the structure as it was built
  return search(0);
}

}  // namespace Prove
