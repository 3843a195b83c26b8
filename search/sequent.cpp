#include "search/sequent.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <optional>

#include "rules/canonical.h"

namespace Prove {

using Types::Kind;

bool is_canonical(const Structure& s) {
  if (s.is_atom()) return true;
  const auto& list = s.elements();
  return list.size() >= 2 &&
         std::all_of(list.begin(), list.end(), [&](const Structure& e) { return e.kind() != s.kind() && is_canonical(e); });
}

bool has_negated_bot(const Structure& s) {
  if (s.is_atom()) return s.kind() == Kind::NegAtom && s.name() == "bot";
  return std::any_of(s.elements().begin(), s.elements().end(), has_negated_bot);
}

namespace {

// Bottom up: a list's elements of its own kind spliced into it, a list of one element replaced by it.
Structure unwrapped_and_spliced(const Structure& s) {
  if (s.is_atom()) return s;
  std::vector<Structure> list;
  for (const Structure& e : s.elements()) {
    Structure flat = unwrapped_and_spliced(e);
    if (flat.kind() == s.kind())
      list.insert(list.end(), flat.elements().begin(), flat.elements().end());
    else
      list.push_back(std::move(flat));
  }
  if (list.size() == 1) return list.front();
  return Structure::compound(s.kind(), std::move(list));
}

// The multiset `from` without one occurrence of x; false when x is not in it.
bool remove_one(std::vector<std::uint32_t>& from, std::uint32_t x) {
  auto at = std::lower_bound(from.begin(), from.end(), x);
  if (at == from.end() || *at != x) return false;
  from.erase(at);
  return true;
}

}  // namespace

Structure canonical_form(const Structure& s) { return sort_structure(unwrapped_and_spliced(s)); }

std::size_t Sequent_prover::Key_hash::operator()(const std::vector<std::uint32_t>& key) const {
  std::size_t h = key.size() * 0x9e3779b97f4a7c15ULL;
  for (std::uint32_t x : key) h = (h ^ x) * 0x100000001b3ULL + (h >> 29);
  return h;
}

Sequent_prover::Sequent_prover(std::chrono::steady_clock::time_point deadline) : m_deadline(deadline) {
  m_one = intern(Formula{Tag::One, false, 0, {}, 2, {}, {}});
  m_bot = intern(Formula{Tag::Bot, false, 0, {}, 0, {}, {}});
}

const std::vector<Sequent_prover::Id>& Sequent_prover::elements_of(Id f) const { return m_formulas[f].elements; }

Sequent_prover::Id Sequent_prover::dual(Id literal) const {
  const Formula& f = m_formulas[literal];
  auto found = m_interned.find({static_cast<std::uint32_t>(Tag::Literal), !f.negated, f.name});
  return found == m_interned.end() ? no_formula : found->second;
}

Sequent_prover::Id Sequent_prover::intern(Formula f) {
  std::vector<std::uint32_t> key{static_cast<std::uint32_t>(f.tag), f.negated, f.name};
  key.insert(key.end(), f.elements.begin(), f.elements.end());
  auto [at, fresh] = m_interned.try_emplace(std::move(key), static_cast<Id>(m_formulas.size()));
  if (fresh) m_formulas.push_back(std::move(f));
  return at->second;
}

Sequent_prover::Id Sequent_prover::literal(bool negated, const std::string& name) {
  auto [at, fresh] = m_names.try_emplace(name, static_cast<std::uint32_t>(m_names.size()));
  std::uint32_t n = at->second;
  if (fresh) {
    m_positive.push_back(0);
    m_negated.push_back(0);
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

bool Sequent_prover::derivable(const Structure& s) {
  Sequent root = sequent({formula(s)});
  // Attempts with growing allowances, each taking its own way among equally good focuses: a long
  // refutation met early does not hold up a short proof. Every verdict reached stays known.
  for (std::size_t attempt = 0;; ++attempt) {
    m_seed = attempt;
    m_random = attempt * 0x9e3779b97f4a7c15ULL;
    Outcome outcome = within(first_allowance * luby(attempt + 1),
                             [&] { return provable(root) ? Outcome::Proved : Outcome::Refuted; });
    if (outcome != Outcome::Unknown) return outcome == Outcome::Proved;
  }
}

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...: allowances that waste at most a logarithmic factor whatever the
// length of the shortest successful attempt.
std::size_t Sequent_prover::luby(std::size_t i) {
  for (std::size_t k = 1;; ++k) {
    if (i == (std::size_t{1} << k) - 1) return std::size_t{1} << (k - 1);
    if (i < (std::size_t{1} << k) - 1) return luby(i - (std::size_t{1} << (k - 1)) + 1);
  }
}

std::uint64_t Sequent_prover::noise() {
  if (m_seed == 0) return 0;
  m_random ^= m_random << 13, m_random ^= m_random >> 7, m_random ^= m_random << 17;
  return m_random;
}

std::optional<bool> Sequent_prover::derivable_within(const Structure& s, std::size_t steps) {
  Outcome outcome = within(steps, [&] { return derivable(s) ? Outcome::Proved : Outcome::Refuted; });
  if (outcome == Outcome::Unknown) return std::nullopt;
  return outcome == Outcome::Proved;
}

void Sequent_prover::tick() {
  ++m_steps;
  if (m_steps % 128 == 0 && std::chrono::steady_clock::now() > m_deadline) throw Out_of_time{};
  if (!m_ends.empty() && m_steps > m_ends.back()) {
    // The outermost allowance spent: the ends only shrink from outer to inner.
    auto spent = std::partition_point(m_ends.begin(), m_ends.end(), [&](std::size_t end) { return end >= m_steps; });
    throw Spent{static_cast<std::size_t>(spent - m_ends.begin())};
  }
}

template <class Attempt>
Sequent_prover::Outcome Sequent_prover::within(std::size_t steps, Attempt&& attempt) {
  std::size_t level = m_ends.size();
  m_ends.push_back(std::min(m_steps + steps, m_ends.empty() ? SIZE_MAX : m_ends.back()));
  try {
    Outcome outcome = attempt();
    m_ends.resize(level);
    return outcome;
  } catch (const Spent& spent) {
    m_ends.resize(level);
    if (spent.level < level) throw;
    return Outcome::Unknown;
  } catch (...) {
    m_ends.resize(level);
    throw;
  }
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
  Verdict verdict{false, true, {}};
  if (passes_counts(sequent)) {
    Net_verdict net = forced_net(sequent);
    if (net == Net_verdict::Correct)
      verdict = {true, false, {}};
    else if (net == Net_verdict::Open)
      verdict.provable = search(sequent, verdict.split);
  }
  return m_known.emplace(sequent, std::move(verdict)).first->second.provable;
}

Sequent_prover::Split Sequent_prover::split(const Sequent& sequent) {
  auto known = m_known.find(sequent);
  if (known == m_known.end() || !known->second.provable) return Split{no_formula, {}};
  if (known->second.split_found) return known->second.split;
  Split found;
  if (!search(sequent, found)) return Split{no_formula, {}};
  Verdict& verdict = m_known.at(sequent);  // the search may have rehashed the table
  verdict.split = found;
  verdict.split_found = true;
  return found;
}

// The proof structure of a sequent: its formulas as trees of occurrences, with the axiom links that
// no choice avoids: of a name with one occurrence of each sign, and of an atom with one partner left
// that closes no cycle. Contracted as it grows: the ends of a link or of a times edge merge, and a par
// merges with the one part that all its premises lead to. A link, or a premise of a par, within one
// part closes a cycle that some switching keeps, and every proof's structure is acyclic in every
// switching, whatever its units. Without units and with every atom linked, the structure is a proof
// net exactly when it contracts to one part. Parts may carry a label, the side of a split they
// belong to: a link never joins two labels, and a part with a label passes it on when it merges.
class Sequent_prover::Net {
 public:
  // The formulas as separate trees; root i is node i.
  Net(const Sequent_prover& prover, const std::vector<Id>& roots) {
    std::vector<std::pair<Id, std::uint32_t>> todo;  // formula, its node
    std::vector<std::pair<std::uint64_t, std::uint32_t>> atoms;  // (name, sign), node
    for (Id f : roots) todo.push_back({f, node()});
    while (!todo.empty()) {
      auto [f, at] = todo.back();
      todo.pop_back();
      const Formula& g = prover.m_formulas[f];
      if (g.tag == Tag::One || g.tag == Tag::Bot) m_units = true;
      if (g.tag == Tag::Literal) atoms.push_back({std::uint64_t{g.name} << 1 | g.negated, at});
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
    std::sort(atoms.begin(), atoms.end());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      if (i == 0 || atoms[i].first >> 1 != atoms[i - 1].first >> 1) m_names.push_back({static_cast<std::uint32_t>(i), 0, 0});
      if (!(atoms[i].first & 1)) m_names.back().negated = static_cast<std::uint32_t>(i + 1);
      m_names.back().end = static_cast<std::uint32_t>(i + 1);
      m_atoms.push_back(atoms[i].second);
    }
    for (Name& n : m_names)
      if (n.negated == 0) n.negated = n.first;
    m_linked.assign(m_atoms.size(), 0);
    m_label.assign(m_part.size(), no_label);
  }

  static constexpr std::int32_t no_label = -1;

  // Adds the links no choice avoids and contracts; false when a cycle closes.
  bool contract() {
    for (bool changed = true; changed;) {
      changed = false;
      for (const Name& n : m_names) {
        int forced = link_forced(n);
        if (forced < 0) return false;
        changed = changed || forced > 0;
      }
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
        par.count = 0;
        changed = true;
      }
    }
    return true;
  }

  std::uint32_t part(std::uint32_t node) { return find(node); }
  std::size_t size() const { return m_part.size(); }  // nodes
  std::int32_t label(std::uint32_t node) { return m_label[find(node)]; }
  bool set_label(std::uint32_t node, std::int32_t label) {  // false when the part has another
    std::int32_t& own = m_label[find(node)];
    if (own != no_label && own != label) return false;
    own = label;
    return true;
  }

  bool link(std::uint32_t x, std::uint32_t y) {  // the axiom link of two atoms; false when it closes a cycle
    if (find(x) == find(y)) return false;
    for (std::uint32_t at : {x, y})
      m_linked[static_cast<std::size_t>(std::find(m_atoms.begin(), m_atoms.end(), at) - m_atoms.begin())] = 1;
    return merge(x, y);
  }

  Net_verdict verdict() {
    if (!contract()) return Net_verdict::Incorrect;
    if (m_units || std::find(m_linked.begin(), m_linked.end(), 0) != m_linked.end()) return Net_verdict::Open;
    std::uint32_t root = find(0);
    for (std::uint32_t x = 0; x < m_part.size(); ++x)
      if (find(x) != root) return Net_verdict::Incorrect;
    return Net_verdict::Correct;
  }

 private:
  struct Par {
    std::uint32_t node, first, count;  // its premises: m_premises[first, first + count); count 0 once merged
  };
  struct Name {
    std::uint32_t first, negated, end;  // its atoms in m_atoms: positive [first, negated), negated [negated, end)
  };

  std::uint32_t node() {
    m_part.push_back(static_cast<std::uint32_t>(m_part.size()));
    return m_part.back();
  }
  std::uint32_t find(std::uint32_t x) {
    while (m_part[x] != x) x = m_part[x] = m_part[m_part[x]];
    return x;
  }
  bool merge(std::uint32_t a, std::uint32_t b) {  // false when the two parts carry different labels
    a = find(a), b = find(b);
    if (a == b) return true;
    if (m_label[a] != no_label && m_label[b] != no_label && m_label[a] != m_label[b]) return false;
    m_part[a] = b;
    if (m_label[b] == no_label) m_label[b] = m_label[a];
    return true;
  }
  bool may_link(std::uint32_t x, std::uint32_t y) {
    x = find(x), y = find(y);
    return x != y && (m_label[x] == no_label || m_label[y] == no_label || m_label[x] == m_label[y]);
  }
  // Links each atom of the name that has exactly one partner outside its own part: 1 when it linked
  // some, 0 when none, -1 when an atom has no partner left.
  int link_forced(const Name& n) {
    std::uint32_t open[2][9];
    std::uint32_t count[2] = {0, 0};
    for (std::uint32_t i = n.first; i < n.end; ++i) {
      if (m_linked[i]) continue;
      int sign = i >= n.negated;
      if (count[sign] == 8) return 0;  // many partners: rarely forced, and costly to ask
      open[sign][count[sign]++] = i;
    }
    int linked = 0;
    for (int sign = 0; sign < 2; ++sign)
      for (std::uint32_t a = 0; a < count[sign]; ++a) {
        std::uint32_t x = open[sign][a];
        if (m_linked[x]) continue;
        std::uint32_t partners = 0, partner = 0;
        for (std::uint32_t b = 0; b < count[1 - sign]; ++b) {
          std::uint32_t y = open[1 - sign][b];
          if (!m_linked[y] && may_link(m_atoms[x], m_atoms[y])) ++partners, partner = y;
        }
        if (partners == 0) return -1;
        if (partners > 1) continue;
        m_linked[x] = m_linked[partner] = 1;
        if (!merge(m_atoms[x], m_atoms[partner])) return -1;
        linked = 1;
      }
    return linked;
  }

  std::vector<std::uint32_t> m_part;      // union-find over the occurrences
  std::vector<Par> m_pars;
  std::vector<std::uint32_t> m_premises;
  std::vector<std::uint32_t> m_atoms;     // the atoms' nodes, by name, positive before negated
  std::vector<Name> m_names;
  std::vector<std::uint8_t> m_linked;     // per atom in m_atoms
  std::vector<std::int32_t> m_label;      // per part
  bool m_units = false;
};

Sequent_prover::Net_verdict Sequent_prover::forced_net(const Sequent& sequent) const {
  return Net(*this, sequent).verdict();
}

bool Sequent_prover::search(const Sequent& sequent, Split& split) {
  // Of each name, the sign that stands more often as an element of a times is positive.
  std::vector<std::pair<std::uint32_t, int>> votes;
  std::vector<Id> focuses;
  for (std::size_t i = 0; i < sequent.size(); ++i) {
    const Formula& f = m_formulas[sequent[i]];
    if (f.tag != Tag::Times || (i > 0 && sequent[i] == sequent[i - 1])) continue;
    focuses.push_back(sequent[i]);
    for (Id e : f.elements)
      if (m_formulas[e].tag == Tag::Literal) votes.push_back({m_formulas[e].name, m_formulas[e].negated ? -1 : 1});
  }
  std::sort(votes.begin(), votes.end());
  std::vector<bool> positive(m_names.size(), true);
  for (std::size_t i = 0; i < votes.size();) {
    int sum = 0;
    std::size_t j = i;
    for (; j < votes.size() && votes[j].first == votes[i].first; ++j) sum += votes[j].second;
    positive[votes[i].first] = sum >= 0;
    i = j;
  }
  // The times whose elements leave fewest to share come first.
  auto sharers = [&](Id t) {
    int n = 0;
    for (Id e : m_formulas[t].elements) {
      const Formula& g = m_formulas[e];
      n += g.tag == Tag::One ? 0 : g.tag == Tag::Literal && positive[g.name] != g.negated ? 0 : 1;
    }
    return n;
  };
  // The structure with every times of the sequent taken apart: a cycle there refutes the sequent, and
  // a times whose elements it ties together is no focus.
  std::vector<Id> roots;
  std::unordered_map<Id, std::pair<std::size_t, std::size_t>> element_roots;  // a times standing once -> its roots
  for (std::size_t i = 0; i < sequent.size(); ++i) {
    const Formula& f = m_formulas[sequent[i]];
    bool once = (i == 0 || sequent[i - 1] != sequent[i]) && (i + 1 == sequent.size() || sequent[i + 1] != sequent[i]);
    if (f.tag != Tag::Times) {
      roots.push_back(sequent[i]);
      continue;
    }
    if (once) element_roots[sequent[i]] = {roots.size(), roots.size() + f.elements.size()};
    roots.insert(roots.end(), f.elements.begin(), f.elements.end());
  }
  Net apart(*this, roots);
  if (!apart.contract()) return false;
  auto tied = [&](Id t) {
    auto found = element_roots.find(t);
    if (found == element_roots.end()) return false;
    std::vector<std::uint32_t> parts;
    for (std::size_t r = found->second.first; r < found->second.second; ++r) parts.push_back(apart.part(static_cast<std::uint32_t>(r)));
    std::sort(parts.begin(), parts.end());
    return std::adjacent_find(parts.begin(), parts.end()) != parts.end();
  };
  std::vector<std::pair<int, Id>> order;
  for (Id t : focuses)
    if (!tied(t)) order.push_back({sharers(t), t});
  // Ties broken by the attempt's seed: each new attempt takes another way through them.
  auto key = [&](const std::pair<int, Id>& o) {
    std::size_t h = (o.second + 1) * 0x9e3779b97f4a7c15ULL ^ m_seed * 0xc2b2ae3d27d4eb4fULL;
    return std::pair{o.first, m_seed ? (h ^ (h >> 31)) * 0x94d049bb133111ebULL : std::size_t{0}};
  };
  std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  for (const auto& [n, t] : order)
    if (try_focus(sequent, t, positive, split) == Outcome::Proved) return true;
  return false;
}


// The rest of a sequent shared out among the elements of the focus that take a part of it, as a
// search over constraints. Each bundle of formulas has copies to place and the sides it may still go
// to; each side must end balanced in every name and of measure 1; a side that can receive nothing
// more is proved at once. In the structure of the focus taken apart, a placed formula's part carries
// its side: no link crosses sides, so placements force links and rule out others, and what a link
// ties to a side goes there. Questions follow the side and name with fewest remedies.
class Sequent_prover::Sharing {
 public:
  static constexpr std::size_t any_side = SIZE_MAX;
  struct Bundle {  // formulas that go to one side together, in copies that may go to different sides
    std::vector<Id> members;
    std::vector<std::uint32_t> roots;  // per copy: a member's node in the structure
    std::size_t side;                  // the only side it may go to, or any_side
  };

  // `sides`: the sharing elements and their nodes; `closed`: the nodes of the other elements,
  // whose parts take nothing more.
  Sharing(Sequent_prover& prover, Net net, std::vector<Bundle> bundles, const std::vector<Id>& sides,
          std::vector<std::uint32_t> side_roots, std::vector<std::uint32_t> closed)
      : m_prover(prover), m_bases(sides), m_items(std::move(bundles)), m_side_roots(std::move(side_roots)),
        m_closed(std::move(closed)), m_start{std::move(net), {}, {}, {}, {}, {}, {}, {}, false, true} {
    for (const Bundle& b : m_items)
      for (Id f : b.members) note_names(f);
    for (Id f : m_bases) note_names(f);
    std::sort(m_names.begin(), m_names.end());
    m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
    K = m_items.size(), M = m_bases.size(), L = m_names.size();
    m_start.left.assign(K, 0);
    m_start.barred.assign(K * M, 0);
    for (std::size_t k = 0; k < K; ++k) {
      std::vector<Local> charges;
      std::int32_t twice = 0;
      for (Id f : m_items[k].members) {
        for (const Local& c : local_charges(f)) charges.push_back(c);
        twice += m_prover.m_formulas[f].twice_measure;
      }
      std::sort(charges.begin(), charges.end(), [](const Local& x, const Local& y) { return x.name < y.name; });
      std::vector<Local> summed;
      for (const Local& c : charges) {
        if (!summed.empty() && summed.back().name == c.name) {
          summed.back().positive += c.positive;
          summed.back().negated += c.negated;
        } else {
          summed.push_back(c);
        }
      }
      m_charges.push_back(std::move(summed));
      m_twice.push_back(twice);
      m_first_root.push_back(m_start.root_placed.size());
      m_start.root_placed.resize(m_start.root_placed.size() + m_items[k].roots.size(), 0);
      m_start.left[k] = static_cast<std::int32_t>(m_items[k].roots.size());
      if (m_items[k].side != any_side)
        for (std::size_t i = 0; i < M; ++i) m_start.barred[k * M + i] = i != m_items[k].side;
    }
    m_start.placed.assign(K * M, 0);
    m_start.net_charge.assign(M * L, 0);
    m_start.twice.assign(M, 0);
    m_start.proved.assign(M, 0);
    for (std::size_t i = 0; i < M; ++i)
      m_start.clash = m_start.clash || !m_start.net.set_label(m_side_roots[i], static_cast<std::int32_t>(i));
    for (std::size_t c = 0; c < m_closed.size(); ++c)
      m_start.clash = m_start.clash || !m_start.net.set_label(m_closed[c], static_cast<std::int32_t>(M + c));
    for (std::size_t i = 0; i < M; ++i) {
      m_start.twice[i] = m_prover.m_formulas[m_bases[i]].twice_measure;
      for (const Local& c : local_charges(m_bases[i])) m_start.net_charge[i * L + c.name] += c.positive - c.negated;
    }
  }

  // Looks for a share-out whose every side is provable.
  Outcome solve() {
    m_solution = m_start;
    return search(*m_solution);
  }
  std::vector<Id> take(std::size_t i) const {  // side i's part of the rest in the share-out found, sorted
    std::vector<Id> out;
    for (std::size_t k = 0; k < K; ++k)
      for (std::int32_t c = 0; c < m_solution->placed[k * M + i]; ++c)
        out.insert(out.end(), m_items[k].members.begin(), m_items[k].members.end());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  struct Local {
    std::uint32_t name;  // local number
    std::int32_t positive, negated;
  };
  struct State {
    Net net;                                 // the focus taken apart, each placed copy joined to its side
    std::vector<std::uint8_t> root_placed;   // per copy of each item
    std::vector<std::int32_t> left;          // per item: copies not yet placed
    std::vector<std::uint8_t> barred;        // per item and side: no more copies go there
    std::vector<std::int32_t> placed;        // per item and side
    std::vector<std::int32_t> net_charge;    // per side and name: positive minus negated occurrences
    std::vector<std::int32_t> twice;         // per side: 2M
    std::vector<std::uint8_t> proved;        // per side: complete and proved
    bool clash = false;                      // a copy could not be placed
    bool dirty = true;                       // placed since the structure was last contracted
  };

  void note_names(Id f) {
    for (const Charge& c : m_prover.m_formulas[f].charges) m_names.push_back(c.name);
  }
  std::vector<Local> local_charges(Id f) const {
    std::vector<Local> out;
    for (const Charge& c : m_prover.m_formulas[f].charges)
      out.push_back({static_cast<std::uint32_t>(std::lower_bound(m_names.begin(), m_names.end(), c.name) - m_names.begin()),
                     c.positive, c.negated});
    return out;
  }
  bool open(const State& s, std::size_t k, std::size_t i) const { return s.left[k] > 0 && !s.barred[k * M + i]; }

  // Places one copy of item k on side i: the copy `copy`, or one already tied to the side, or any.
  void place(State& s, std::size_t k, std::size_t i, std::size_t copy = SIZE_MAX) {
    const auto& roots = m_items[k].roots;
    auto label = static_cast<std::int32_t>(i);
    for (std::size_t c = 0; c < roots.size() && copy == SIZE_MAX; ++c)
      if (!s.root_placed[m_first_root[k] + c] && s.net.label(roots[c]) == label) copy = c;
    for (std::size_t c = 0; c < roots.size() && copy == SIZE_MAX; ++c)
      if (!s.root_placed[m_first_root[k] + c] && s.net.label(roots[c]) == Net::no_label) copy = c;
    if (copy == SIZE_MAX || !s.net.set_label(roots[copy], label)) {
      s.clash = true;  // every copy left is tied to another side
      return;
    }
    s.root_placed[m_first_root[k] + copy] = 1;
    s.dirty = true;
    s.left[k] -= 1;
    s.placed[k * M + i] += 1;
    for (const Local& c : m_charges[k]) s.net_charge[i * L + c.name] += c.positive - c.negated;
    s.twice[i] += m_twice[k];
  }

  // Contracts the structure and places the copies it ties to a side; Refuted on a cycle, on a link
  // between sides, or on a copy tied to a side it may not go to.
  Outcome follow_structure(State& s, bool& changed) {
    if (s.clash) return Outcome::Refuted;
    if (!s.dirty) return Outcome::Proved;
    s.dirty = false;
    m_prover.tick();
    if (!s.net.contract()) return Outcome::Refuted;
    for (std::size_t k = 0; k < K; ++k)
      for (std::size_t c = 0; c < m_items[k].roots.size(); ++c) {
        if (s.root_placed[m_first_root[k] + c]) continue;
        std::int32_t label = s.net.label(m_items[k].roots[c]);
        if (label == Net::no_label) continue;
        auto i = static_cast<std::size_t>(label);
        if (i >= M || s.barred[k * M + i]) return Outcome::Refuted;
        place(s, k, i, c);
        changed = true;
      }
    return s.clash ? Outcome::Refuted : Outcome::Proved;
  }

  // Draws every conclusion the constraints force, the counts' first, then the structure's, then
  // proves the sides that are complete: Refuted on a contradiction.
  Outcome propagate(State& s) {
    for (bool tied = true; tied;) {
      if (!follow_counts(s)) return Outcome::Refuted;
      tied = false;
      if (follow_structure(s, tied) == Outcome::Refuted) return Outcome::Refuted;
    }
    for (std::size_t i = 0; i < M; ++i) {
      bool complete = true;
      for (std::size_t k = 0; k < K && complete; ++k) complete = !open(s, k, i);
      if (s.proved[i] || !complete) continue;
      if (!prove_side(s, i)) return Outcome::Refuted;
      s.proved[i] = 1;
    }
    return Outcome::Proved;
  }

  // Places what the counts force; false on a contradiction.
  bool follow_counts(State& s) {
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t k = 0; k < K; ++k) {
        if (s.left[k] == 0) continue;
        std::size_t ways = 0, way = 0;
        for (std::size_t i = 0; i < M; ++i)
          if (!s.barred[k * M + i]) ++ways, way = i;
        if (ways == 0) return false;
        if (ways == 1) {
          while (s.left[k] > 0 && !s.clash) place(s, k, way);
          if (s.clash) return false;
          changed = true;
        }
      }
      for (std::size_t i = 0; i < M && !changed; ++i) {
        std::int32_t low = s.twice[i], high = s.twice[i];
        for (std::size_t k = 0; k < K; ++k) {
          if (!open(s, k, i)) continue;
          std::int32_t t = s.left[k] * m_twice[k];
          (t < 0 ? low : high) += t;
        }
        if (low > 2 || high < 2) return false;
        for (std::size_t l = 0; l < L && !changed; ++l) {
          std::int32_t need = s.net_charge[i * L + l];
          if (need == 0) continue;
          std::int32_t supply = 0;
          std::size_t suppliers = 0, supplier = 0;
          for (std::size_t k = 0; k < K; ++k) {
            if (!open(s, k, i)) continue;
            std::int32_t n = remedy(k, l, need);
            if (n > 0) supply += s.left[k] * n, ++suppliers, supplier = k;
          }
          if (supply < (need > 0 ? need : -need)) return false;
          if (suppliers == 1) {
            place(s, supplier, i);
            if (s.clash) return false;
            changed = true;
          }
        }
      }
    }
    return true;
  }

  // How many occurrences of the name at l of the sign that `need` lacks item k holds.
  std::int32_t remedy(std::size_t k, std::size_t l, std::int32_t need) const {
    for (const Local& c : m_charges[k])
      if (c.name == l) return need > 0 ? c.negated : c.positive;
    return 0;
  }

  bool prove_side(const State& s, std::size_t i) {
    std::vector<Id> side{m_bases[i]};
    for (std::size_t k = 0; k < K; ++k)
      for (std::int32_t c = 0; c < s.placed[k * M + i]; ++c)
        side.insert(side.end(), m_items[k].members.begin(), m_items[k].members.end());
    Sequent sequent = m_prover.sequent(side);
    return m_prover.passes_counts(sequent) && m_prover.provable(sequent);
  }

  // The next question: whether a copy of item k goes to side i.
  bool choose(const State& s, std::size_t& k_out, std::size_t& i_out) {
    std::size_t best = SIZE_MAX;
    for (std::size_t i = 0; i < M; ++i)
      for (std::size_t l = 0; l < L; ++l) {
        std::int32_t need = s.net_charge[i * L + l];
        if (need == 0) continue;
        std::size_t suppliers = 0, supplier = 0;
        std::int32_t supplier_fit = INT32_MIN;
        for (std::size_t k = 0; k < K; ++k) {
          if (!open(s, k, i) || remedy(k, l, need) == 0) continue;
          ++suppliers;
          std::int32_t f = fit(s, k, i) * 16 + static_cast<std::int32_t>(m_prover.noise() % 16);
          if (f > supplier_fit) supplier_fit = f, supplier = k;
        }
        if (suppliers < best) best = suppliers, k_out = supplier, i_out = i;
      }
    if (best != SIZE_MAX) return true;
    for (std::size_t k = 0; k < K; ++k)
      for (std::size_t i = 0; i < M; ++i)
        if (open(s, k, i)) {
          k_out = k, i_out = i;
          return true;
        }
    return false;
  }

  // How much placing item k on side i reduces the side's imbalance.
  std::int32_t fit(const State& s, std::size_t k, std::size_t i) const {
    std::int32_t gain = 0;
    for (const Local& c : m_charges[k]) {
      std::int32_t v = s.net_charge[i * L + c.name], w = v + c.positive - c.negated;
      gain += (v < 0 ? -v : v) - (w < 0 ? -w : w);
    }
    return gain;
  }

  // The unlinked atom of a side with fewest partners left, and those partners; false when no atom
  // of a side is left unlinked.
  Outcome search(State& s) {
    m_prover.tick();
    if (propagate(s) == Outcome::Refuted) return Outcome::Refuted;
    std::size_t k, i;
    if (!choose(s, k, i)) return Outcome::Proved;  // all placed, every side proved
    State with = s;
    place(with, k, i);
    if (search(with) == Outcome::Proved) {
      s = std::move(with);
      return Outcome::Proved;
    }
    s.barred[k * M + i] = 1;
    return search(s);
  }

  Sequent_prover& m_prover;
  std::vector<Id> m_bases;                    // per side: the element of the focus
  std::vector<Bundle> m_items;                // the rest, bundled
  std::vector<std::uint32_t> m_side_roots;    // per side: its element's node
  std::vector<std::uint32_t> m_closed;        // the nodes of the elements that take nothing more
  std::vector<std::size_t> m_first_root;      // per item: where its copies start in root_placed
  std::vector<std::uint32_t> m_names;         // the names that occur, ascending
  std::vector<std::vector<Local>> m_charges;  // per item, summed over its members
  std::vector<std::int32_t> m_twice;          // per item: 2M of its members
  std::size_t K = 0, M = 0, L = 0;
  State m_start;
  std::optional<State> m_solution;
};

Sequent_prover::Outcome Sequent_prover::try_focus(const Sequent& sequent, Id focus, const std::vector<bool>& positive,
                                                  Split& split) {
  tick();
  Sequent rest = sequent;
  remove_one(rest, focus);
  const std::vector<Id>& elements = m_formulas[focus].elements;
  {  // each positive atom of the focus needs its dual in the rest; with nothing to share, that is all
    Sequent left = rest;
    bool shares = false;
    for (Id e : elements) {
      const Formula& g = m_formulas[e];
      if (g.tag == Tag::Literal && positive[g.name] != g.negated) {
        if (!remove_one(left, dual(e))) return Outcome::Refuted;
      } else {
        shares = shares || g.tag != Tag::One;
      }
    }
    if (!shares && !left.empty()) return Outcome::Refuted;
  }
  // The structure with the focus taken apart: what it ties together goes to one side, and a cycle,
  // or two elements tied together, rule the focus out.
  std::vector<Id> roots = rest;
  roots.insert(roots.end(), elements.begin(), elements.end());
  Net net(*this, roots);
  if (!net.contract()) return Outcome::Refuted;
  auto element_root = [&](std::size_t j) { return static_cast<std::uint32_t>(rest.size() + j); };
  std::vector<std::uint32_t> part_size(net.size(), 0);  // roots per part
  for (std::size_t r = 0; r < roots.size(); ++r) ++part_size[net.part(static_cast<std::uint32_t>(r))];

  split = Split{focus, std::vector<std::vector<Id>>(elements.size())};
  std::vector<bool> used(rest.size(), false);
  std::vector<std::size_t> sharing;  // positions in `elements`
  std::vector<std::uint32_t> closed;
  for (std::size_t j = 0; j < elements.size(); ++j) {
    const Formula& e = m_formulas[elements[j]];
    if (e.tag == Tag::One) {
      closed.push_back(element_root(j));
      continue;
    }
    if (e.tag == Tag::Literal && positive[e.name] != e.negated) {
      // Takes its dual and nothing else: a dual it is already tied to, or else one tied to nothing.
      Id dual = this->dual(elements[j]);
      std::uint32_t own = net.part(element_root(j));
      std::size_t taken = rest.size();
      for (std::size_t r = 0; r < rest.size() && taken == rest.size(); ++r)
        if (rest[r] == dual && !used[r] && net.part(static_cast<std::uint32_t>(r)) == own) taken = r;
      for (std::size_t r = 0; r < rest.size() && taken == rest.size(); ++r)
        if (rest[r] == dual && !used[r] && part_size[net.part(static_cast<std::uint32_t>(r))] == 1) taken = r;
      if (taken == rest.size()) return Outcome::Refuted;
      if (net.part(static_cast<std::uint32_t>(taken)) != own && !net.link(static_cast<std::uint32_t>(taken), element_root(j)))
        return Outcome::Refuted;
      used[taken] = true;
      split.takes[j] = {dual};
      closed.push_back(element_root(j));
      continue;
    }
    sharing.push_back(j);
  }
  if (!net.contract()) return Outcome::Refuted;
  // What is left goes to the elements that share: formulas tied together in one bundle, formulas
  // tied to nothing bundled by formula.
  std::vector<Sharing::Bundle> bundles;
  std::unordered_map<std::uint32_t, std::size_t> bundle_of_part;
  std::unordered_map<Id, std::size_t> bundle_of_free;
  std::fill(part_size.begin(), part_size.end(), 0);
  for (std::size_t r = 0; r < roots.size(); ++r) ++part_size[net.part(static_cast<std::uint32_t>(r))];
  for (std::size_t r = 0; r < rest.size(); ++r) {
    if (used[r]) continue;
    std::uint32_t p = net.part(static_cast<std::uint32_t>(r));
    if (part_size[p] == 1) {
      auto [at, fresh] = bundle_of_free.try_emplace(rest[r], bundles.size());
      if (fresh) bundles.push_back({{rest[r]}, {}, Sharing::any_side});
      bundles[at->second].roots.push_back(static_cast<std::uint32_t>(r));
      continue;
    }
    auto [at, fresh] = bundle_of_part.try_emplace(p, bundles.size());
    if (fresh) bundles.push_back({{}, {static_cast<std::uint32_t>(r)}, Sharing::any_side});
    bundles[at->second].members.push_back(rest[r]);
  }
  if (sharing.empty()) return bundles.empty() ? Outcome::Proved : Outcome::Refuted;
  std::vector<Id> bases;
  std::vector<std::uint32_t> side_roots;
  for (std::size_t j : sharing) bases.push_back(elements[j]), side_roots.push_back(element_root(j));
  Sharing sharer(*this, std::move(net), std::move(bundles), bases, std::move(side_roots), std::move(closed));
  Outcome outcome = sharer.solve();
  if (outcome == Outcome::Proved)
    for (std::size_t i = 0; i < sharing.size(); ++i) split.takes[sharing[i]] = sharer.take(i);
  return outcome;
}

}  // namespace Prove
