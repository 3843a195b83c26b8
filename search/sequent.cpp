#include "search/sequent.h"
#include "search/sequent_sharing.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>

namespace Prove {

using Types::Kind;

std::size_t Sequent_prover::Key_hash::operator()(const std::vector<std::uint32_t>& key) const {
  std::size_t h = key.size() * 0x9e3779b97f4a7c15ULL;
  for (std::uint32_t x : key) h = (h ^ x) * 0x100000001b3ULL + (h >> 29);
  return h;
}

Sequent_prover::Sequent_prover(std::chrono::steady_clock::time_point deadline, bool with_nets, std::size_t memory)
    : Sequent_prover(deadline, Techniques{with_nets, with_nets, with_nets}, memory) {}

Sequent_prover::Sequent_prover(std::chrono::steady_clock::time_point deadline, Techniques techniques, std::size_t memory)
    : m_memory(memory), m_deadline(deadline), m_techniques(techniques) {
  m_one = intern(Formula{Tag::One, false, 0, {}, 2, {}, {}});
  m_bot = intern(Formula{Tag::Bot, false, 0, {}, 0, {}, {}});
}

Sequent_prover::~Sequent_prover() = default;

const std::vector<Sequent_prover::Id>& Sequent_prover::elements_of(Id f) const { return m_formulas[f].elements; }

Sequent_prover::Id Sequent_prover::dual(Id literal) const {
  const Formula& f = m_formulas[literal];
  auto found = m_interned.find({static_cast<std::uint32_t>(Tag::Literal), !f.negated, f.name});
  return found == m_interned.end() ? no_formula : found->second;
}

Sequent_prover::Id Sequent_prover::intern(Formula f) {
  std::vector<std::uint32_t> key{static_cast<std::uint32_t>(f.tag), f.negated, f.name};
  key.insert(key.end(), f.elements.begin(), f.elements.end());
  std::size_t key_bytes = 64 + sizeof(std::uint32_t) * key.size();  // a node, its key, a bucket
  auto [at, fresh] = m_interned.try_emplace(std::move(key), static_cast<Id>(m_formulas.size()));
  if (!fresh) return at->second;
  m_formula_bytes += key_bytes + sizeof(Formula) + sizeof(Id) * f.elements.capacity() +
                     sizeof(Charge) * (f.charges.capacity() + f.demand.capacity());
  m_formulas.push_back(std::move(f));
  if (m_formula_bytes > std::max(formula_memory_factor * m_memory, least_bound)) throw Out_of_memory{};
  if (m_formula_bytes - m_checked_bytes > (std::size_t{1} << 20)) {  // interning a deep chain takes long
    m_checked_bytes = m_formula_bytes;
    check_time();
  }
  return at->second;
}

Sequent_prover::Id Sequent_prover::literal(bool negated, const std::string& name) {
  auto [at, fresh] = m_names.try_emplace(name, static_cast<std::uint32_t>(m_names.size()));
  std::uint32_t n = at->second;
  if (fresh) {
    m_positive.push_back(0);
    m_negated.push_back(0);
    m_local_name.push_back(0);
  }
  return intern(Formula{Tag::Literal, negated, n, {}, 1, {{n, negated ? 0 : 1, negated ? 1 : 0}}, {}});
}

Sequent_prover::Id Sequent_prover::formula(const Structure& s) {
  if (auto known = m_of_structure.find(s); known != m_of_structure.end()) return known->second;
  Id id;
  if (s.is_atom()) {
    assert(!(s.kind() == Kind::NegAtom && s.name() == "bot"));
    bool positive = s.kind() == Kind::Atom;
    id = positive && s.name() == "1" ? m_one : positive && s.name() == "bot" ? m_bot : literal(!positive, s.name());
  } else {
    std::vector<Id> elements;
    for (const Structure& e : s.elements()) elements.push_back(formula(e));
    id = compound(s.kind() == Kind::Par ? Tag::Par : Tag::Times, std::move(elements));
  }
  m_of_structure.emplace(s, id);
  m_formula_bytes += 64;
  return id;
}

// ( 1 * A ) is A and [ bot | A ] is A, in the sequent calculus as in the dialogue (u2 and u1): the
// unit of a list goes, nested lists of one kind are spliced, and a list of one element is that element.
Sequent_prover::Id Sequent_prover::compound(Tag tag, const std::vector<Id>& list) {
  Id unit = tag == Tag::Par ? m_bot : m_one;
  Formula f{tag, false, 0, {}, 0, {}, {}};
  for (Id e : list) {
    if (e == unit) continue;
    if (m_formulas[e].tag == tag)
      f.elements.insert(f.elements.end(), m_formulas[e].elements.begin(), m_formulas[e].elements.end());
    else
      f.elements.push_back(e);
  }
  if (f.elements.empty()) return unit;
  if (f.elements.size() == 1) return f.elements[0];
  std::sort(f.elements.begin(), f.elements.end());
  for (Id e : f.elements) f.nodes += m_formulas[e].nodes;
  // Sums the charges, keeps the largest demands, and for a times adds what each element lacks.
  std::vector<Charge> lacking;
  for (Id e : f.elements) {
    const Formula& g = m_formulas[e];
    f.twice_measure += g.twice_measure;
    auto merge = [](std::vector<Charge>& into, const std::vector<Charge>& more, auto combine) {
      std::vector<Charge> out;
      std::size_t i = 0, j = 0;
      while (i < into.size() || j < more.size()) {
        if (j == more.size() || (i < into.size() && into[i].name < more[j].name)) {
          out.push_back(into[i++]);
        } else if (i == into.size() || more[j].name < into[i].name) {
          out.push_back(more[j++]);
        } else {
          out.push_back(combine(into[i++], more[j++]));
        }
      }
      into = std::move(out);
    };
    auto sum = [](Charge a, Charge b) { return Charge{a.name, a.positive + b.positive, a.negated + b.negated}; };
    auto most = [](Charge a, Charge b) {
      return Charge{a.name, std::max(a.positive, b.positive), std::max(a.negated, b.negated)};
    };
    merge(f.charges, g.charges, sum);
    merge(f.demand, g.demand, most);
    if (f.tag == Tag::Times) {
      std::vector<Charge> lack;
      for (const Charge& c : g.charges)
        lack.push_back({c.name, std::max(0, c.negated - c.positive), std::max(0, c.positive - c.negated)});
      merge(lacking, lack, sum);
    }
  }
  if (f.tag == Tag::Times) {
    f.twice_measure -= 2 * (static_cast<std::int32_t>(f.elements.size()) - 1);
    // What the elements lack must come from outside the times, beside what the times holds itself.
    std::vector<Charge> own;
    auto inside = f.charges.begin();
    for (const Charge& l : lacking) {
      while (inside->name != l.name) ++inside;
      Charge need{l.name, l.positive ? l.positive + inside->positive : 0, l.negated ? l.negated + inside->negated : 0};
      if (need.positive || need.negated) own.push_back(need);
    }
    std::vector<Charge> demand;
    std::size_t i = 0, j = 0;
    while (i < f.demand.size() || j < own.size()) {
      if (j == own.size() || (i < f.demand.size() && f.demand[i].name < own[j].name))
        demand.push_back(f.demand[i++]);
      else if (i == f.demand.size() || own[j].name < f.demand[i].name)
        demand.push_back(own[j++]);
      else {
        demand.push_back({own[j].name, std::max(f.demand[i].positive, own[j].positive),
                          std::max(f.demand[i].negated, own[j].negated)});
        ++i, ++j;
      }
    }
    f.demand = std::move(demand);
  }
  return intern(std::move(f));
}

Sequent_prover::Sequent Sequent_prover::sequent(const std::vector<Id>& formulas) const {
  Sequent out;
  std::vector<Id> todo(formulas.rbegin(), formulas.rend());
  while (!todo.empty()) {
    Id f = todo.back();
    todo.pop_back();
    if (m_formulas[f].tag == Tag::Par)
      todo.insert(todo.end(), m_formulas[f].elements.begin(), m_formulas[f].elements.end());
    else if (f != m_bot)
      out.push_back(f);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool Sequent_prover::passes_counts(const Sequent& sequent) {
  std::int32_t twice_measure = 0;
  std::vector<std::uint32_t> touched;
  for (Id f : sequent) {
    twice_measure += m_formulas[f].twice_measure;
    for (const Charge& c : m_formulas[f].charges) {
      if (m_positive[c.name] == 0 && m_negated[c.name] == 0) touched.push_back(c.name);
      m_positive[c.name] += c.positive;
      m_negated[c.name] += c.negated;
    }
  }
  bool ok = twice_measure == 2;
  for (std::uint32_t n : touched) ok = ok && m_positive[n] == m_negated[n];
  for (std::size_t i = 0; ok && i < sequent.size(); ++i)
    for (const Charge& d : m_formulas[sequent[i]].demand)
      if (d.positive > m_positive[d.name] || d.negated > m_negated[d.name]) {
        ok = false;
        break;
      }
  for (std::uint32_t n : touched) m_positive[n] = m_negated[n] = 0;
  return ok;
}

bool Sequent_prover::provable(const Sequent& sequent) {
  if (sequent.size() == 1 && sequent[0] == m_one) return true;
  if (sequent.size() == 2) {
    const Formula& a = m_formulas[sequent[0]];
    const Formula& b = m_formulas[sequent[1]];
    if (a.tag == Tag::Literal && b.tag == Tag::Literal && a.name == b.name && a.negated != b.negated) return true;
  }
  if (auto known = m_known.find(sequent); known != m_known.end()) return known->second.provable;
  tick();
  Known verdict{false, true, {}};
  if (passes_counts(sequent)) {
    Verdict net = forced_net(sequent);
    if (net == Verdict::Derivable)
      verdict = {true, false, {}};
    else if (net == Verdict::Unknown) {
      bool by_nets = m_techniques.nets && !m_renamed && sequent.size() <= links_most_formulas;
      Verdict by_links = by_nets ? decide_by_links(sequent, links_allowance * sequent.size()) : Verdict::Unknown;
      // A proof found there is recorded with its split, which the verdict below leaves in place (and
      // were it missing, the split would be searched for when asked).
      verdict.provable = by_links == Verdict::Unknown ? search(sequent, verdict.split) : by_links == Verdict::Derivable;
      verdict.split_found = by_links != Verdict::Derivable;
    }
  }
  return remember(sequent, std::move(verdict), false).provable;
}

Sequent_prover::Known& Sequent_prover::remember(const Sequent& sequent, Known verdict, bool replace) {
  auto bytes = [](const Known& v) {
    std::size_t n = 0;
    for (const std::vector<Id>& take : v.split.takes) n += sizeof take + sizeof(Id) * take.size();
    return n;
  };
  auto [at, fresh] = m_known.try_emplace(sequent);
  if (!fresh && !replace) return at->second;
  if (fresh) m_known_bytes += 96 + sizeof(Id) * sequent.size();  // a node, its key, a bucket
  m_known_bytes += bytes(verdict);
  at->second = std::move(verdict);
  return at->second;
}

Sequent_prover::Split Sequent_prover::split(const Sequent& sequent) {
  auto known = m_known.find(sequent);
  if (known == m_known.end()) {  // a side the proof found never met as such: decided now
    if (!provable(sequent)) return Split{no_formula, {}};
    known = m_known.find(sequent);
  }
  if (known == m_known.end() || !known->second.provable) return Split{no_formula, {}};
  if (known->second.split_found) return known->second.split;
  // A proof net, most often forced link by link, gives the split at once; the search may wander.
  if (m_techniques.nets && !m_renamed && decide_by_links(sequent, links_allowance * sequent.size()) == Verdict::Derivable) {
    known = m_known.find(sequent);
    if (known != m_known.end() && known->second.split_found) return known->second.split;
  }
  Split found;
  if (!search(sequent, found)) return Split{no_formula, {}};
  remember(sequent, Known{true, true, found}, true);
  return found;
}

}  // namespace Prove
