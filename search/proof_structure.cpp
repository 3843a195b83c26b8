#include "search/proof_structure.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>


namespace Prove {

namespace {

// Scratch kept from one use to the next.
thread_local std::vector<std::pair<std::uint32_t, std::uint32_t>> unlinked[2];  // per sign: atoms and their parts
thread_local std::vector<std::uint32_t> groups;

}  // namespace

bool Proof_structure::merge(std::uint32_t a, std::uint32_t b) {
  a = find(a), b = find(b);
  if (a == b) return true;
  Part& pa = m_parts[a];
  Part& pb = m_parts[b];
  std::int32_t la = pa.label, lb = pb.label;
  if (la != no_label && lb != no_label && la != lb) return false;
  if (m_contraction == Contraction::Touched) {
    // Which pairs of atoms may be linked changes across the two parts, and where a part takes the
    // other's label, between its atoms and the parts of other labels.
    touch(la == no_label && lb != no_label ? a : lb == no_label && la != no_label ? b : pa.atoms <= pb.atoms ? a : b);
    if (pa.ring != none) {
      if (pb.ring == none) {
        put(pb.ring, pa.ring);
      } else {  // one ring of the two
        std::uint32_t next_a = m_atoms[pa.ring].next, next_b = m_atoms[pb.ring].next;
        put(m_atoms[pa.ring].next, next_b), put(m_atoms[pb.ring].next, next_a);
      }
    }
    put(pb.atoms, pb.atoms + pa.atoms);
  }
  put(m_part[a], b);
  put(m_settled, false);
  if (lb == no_label) put(pb.label, la);
  return true;
}

void Proof_structure::touch(std::uint32_t part) {
  std::uint32_t first = m_parts[part].ring;
  if (first == none || m_contraction != Contraction::Touched) return;
  std::uint32_t i = first;
  do {
    if (m_atoms[i].partner == none) ask_again(m_atoms[i].name);
    i = m_atoms[i].next;
  } while (i != first);
}

bool Proof_structure::set_label(std::uint32_t node, std::int32_t label) {
  std::uint32_t part = find(node);
  std::int32_t& own = m_parts[part].label;
  if (own != no_label && own != label) return false;
  if (own == no_label) put(own, label), put(m_settled, false), touch(part);
  return true;
}

bool Proof_structure::contract() {
  if (m_settled) return true;  // the same structure as when last contracted, to which nothing more is forced
  if (!(m_contraction == Contraction::Touched ? contract_touched() : contract_every_name())) return false;
  if (m_switching_cycles && switching_cycle()) return false;
  put(m_settled, true);
  return true;
}

bool Proof_structure::contract_touched() {
  // The edges are seen before any link is asked about: the structure may have been taken back.
  if (!note_premise_edges()) return false;
  for (bool merged = true; merged;) {
    while (!m_queue.empty()) {
      std::uint32_t n = m_queue.back();
      m_queue.pop_back();
      put(m_names[n].queued, false);
      Forced forced = link_forced(n, m_forced_most_atoms);
      if (forced == Forced::Conflict) return false;
      if (forced == Forced::Linked) ask_again(n);  // an atom asked before a link may have one partner left now
    }
    merged = false;
    if (!merge_pars(merged)) return false;
  }
  // Asking the names again about the pairs of parts that edges join anew finds more forced links,
  // but costs more than they save: 2 to 4 times as long on a derivable one of 500 atoms.
  return note_premise_edges();
}

bool Proof_structure::contract_every_name() {
  for (bool changed = true; changed;) {
    changed = false;
    if (!note_premise_edges() || !merge_pars(changed)) return false;
    for (std::uint32_t n = 0; n < m_names.size(); ++n) {
      Forced forced = link_forced(n, none);
      if (forced == Forced::Conflict) return false;
      changed = changed || forced == Forced::Linked;
    }
  }
  return true;
}

bool Proof_structure::link(std::uint32_t x, std::uint32_t y) {
  auto atom_at = [&](std::uint32_t node) {
    auto at = std::find_if(m_atoms.begin(), m_atoms.end(), [&](const Atom& a) { return a.occurrence == node; });
    return static_cast<std::uint32_t>(at - m_atoms.begin());
  };
  return link_atoms(atom_at(x), atom_at(y));
}

bool Proof_structure::link_atoms(std::uint32_t a, std::uint32_t b) {
  if (atom_part(a) == atom_part(b)) return false;
  for (std::uint32_t at : {a, b})
    if (m_atoms[at].partner == none) ask_again(m_atoms[at].name);
  return pair(a, b);
}

bool Proof_structure::pair(std::uint32_t a, std::uint32_t b) {
  for (auto [at, to] : {std::pair{a, b}, std::pair{b, a}}) {
    Atom& atom = m_atoms[at];
    if (atom.partner != none) continue;
    put(atom.partner, to);
    put(m_names[atom.name].open, m_names[atom.name].open - 1);
    put(m_open_atoms, m_open_atoms - 1);
  }
  put(m_settled, false);
  return merge(m_atoms[a].part, m_atoms[b].part);
}

Proof_structure::Forced Proof_structure::link_forced(std::uint32_t name, std::uint32_t most) {
  const Name& n = m_names[name];
  if (n.open == 0) return Forced::None;
  auto& open = unlinked;  // their parts read again after each link
  open[0].clear(), open[1].clear();
  for (std::uint32_t i = n.first; i < n.end; ++i) {
    if (m_atoms[i].partner != none) continue;
    auto& same = open[i >= n.negated];
    if (same.size() == most) return Forced::None;
    same.push_back({i, 0});
  }
  auto read_parts = [&] {
    for (auto& side : open)
      for (auto& [atom, part] : side) part = atom_part(atom);
  };
  read_parts();
  Forced linked = Forced::None;
  for (int sign = 0; sign < 2; ++sign)
    for (const auto& [x, own] : open[sign]) {
      if (m_atoms[x].partner != none) continue;
      std::uint32_t partners = 0, partner = none;
      for (auto y = open[1 - sign].begin(); y != open[1 - sign].end() && partners < 2; ++y)
        if (m_atoms[y->first].partner == none && may_join(own, y->second)) ++partners, partner = y->first;
      if (partners == 0) return Forced::Conflict;
      if (partners > 1) continue;
      if (!pair(x, partner)) return Forced::Conflict;
      linked = Forced::Linked;
      read_parts();
    }
  return linked;
}

bool Proof_structure::connectable() {
  std::vector<std::uint32_t>& group = groups;
  group.resize(m_part.size());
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
    std::uint32_t first = none;
    for (std::uint32_t i = n.first; i < n.end && n.open > 0; ++i)
      if (m_atoms[i].partner == none) first == none ? void(first = m_atoms[i].part) : void(join(m_atoms[i].part, first));
  }
  // With bots left every open par joins its premises at once, and one round does.
  for (bool changed = true; changed;) {
    changed = false;
    for (const Par& par : m_pars) {
      if (par.count == 0) continue;
      const std::uint32_t* premises = &m_premises[par.first];
      bool one = m_open_bots > 0 || std::all_of(premises, premises + par.count, [&](std::uint32_t c) { return top(c) == top(premises[0]); });
      if (!one) continue;
      for (std::uint32_t j = 0; j < par.count; ++j) changed = (join(premises[j], par.node) && m_open_bots == 0) || changed;
    }
  }
  std::uint32_t groups = 0;
  for (std::uint32_t x = 0; x < group.size(); ++x) groups += top(x) == x;
  return groups <= m_open_bots + 1;
}

bool Proof_structure::is_one_part() {
  if (m_part.empty()) return false;
  std::uint32_t root = find(0);
  for (std::uint32_t x = 0; x < m_part.size(); ++x)
    if (find(x) != root) return false;
  return true;
}

Verdict Proof_structure::verdict() {
  if (!contract() || !connectable()) return Verdict::Not_derivable;
  if (m_units || m_open_atoms > 0) return Verdict::Unknown;
  return is_one_part() ? Verdict::Derivable : Verdict::Not_derivable;
}

std::uint32_t Proof_structure::open_bot() const {
  auto at = std::find(m_bot_open.begin(), m_bot_open.end(), 1);
  return at == m_bot_open.end() ? none : static_cast<std::uint32_t>(at - m_bot_open.begin());
}

void Proof_structure::jump(std::uint32_t bot, std::uint32_t part) {
  put(m_bot_open[bot], std::uint8_t{0});
  put(m_open_bots, m_open_bots - 1);
  merge(m_bots[bot], part);
}

}  // namespace Prove
