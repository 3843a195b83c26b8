#include "search/sequent.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <numeric>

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

void Sequent_prover::set_budget(std::size_t steps) { m_budget_end = steps ? m_steps + steps : 0; }

bool Sequent_prover::is_unit_one(Id f) const { return f == m_one; }
bool Sequent_prover::is_bot(Id f) const { return f == m_bot; }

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
    Outcome outcome = within(first_allowance << std::min<std::size_t>(attempt, 40),
                             [&] { return provable(root) ? Outcome::Proved : Outcome::Refuted; });
    if (outcome != Outcome::Unknown) return outcome == Outcome::Proved;
  }
}

void Sequent_prover::tick() {
  ++m_steps;
  if (m_budget_end && m_steps > m_budget_end) throw Out_of_time{};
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

const Sequent_prover::Split& Sequent_prover::split(const Sequent& sequent) {
  Verdict& verdict = m_known.at(sequent);
  if (!verdict.split_found) {
    Split found;
    bool proved = search(sequent, found);
    assert(proved);
    (void)proved;
    Verdict& again = m_known.at(sequent);  // the search may have rehashed the table
    again.split = std::move(found);
    again.split_found = true;
    return again.split;
  }
  return verdict.split;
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
  std::vector<std::pair<int, Id>> order;
  for (Id t : focuses) order.push_back({sharers(t), t});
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

// The proof structure of a sequent: its formulas as trees of occurrences, with the axiom links that
// no choice avoids: of a name with one occurrence of each sign, and of an atom with one partner left
// that closes no cycle. Contracted as it grows: the ends of a link or of a times edge merge, and a par
// merges with the one part that all its premises lead to. A link, or a premise of a par, within one
// part closes a cycle that some switching keeps, and every proof's structure is acyclic in every
// switching, whatever its units. Without units and with every atom linked, the structure is a proof
// net exactly when it contracts to one part.
class Sequent_prover::Net {
 public:
  // The formulas as separate trees; root i is node i.
  Net(const Sequent_prover& prover, const std::vector<Id>& roots) {
    std::vector<std::pair<Id, std::uint32_t>> todo;  // formula, its node
    for (Id f : roots) todo.push_back({f, node()});
    while (!todo.empty()) {
      auto [f, at] = todo.back();
      todo.pop_back();
      const Formula& g = prover.m_formulas[f];
      if (g.tag == Tag::One || g.tag == Tag::Bot) m_units = true;
      if (g.tag == Tag::Literal) {
        auto& occurrences = m_atoms[g.name];
        (g.negated ? occurrences.second : occurrences.first).push_back(at);
      }
      if (g.tag == Tag::Par) m_pars.push_back({at});
      std::size_t par = m_pars.size() - 1;
      for (Id e : g.elements) {
        std::uint32_t child = node();
        if (g.tag == Tag::Times)
          m_part[child] = at;  // a times edge stays in every switching
        else
          m_pars[par].push_back(child);
        todo.push_back({e, child});
      }
    }
  }

  // Adds the links no choice avoids and contracts; false when a cycle closes.
  bool contract() {
    for (bool changed = true; changed;) {
      changed = false;
      for (auto& [name, occurrences] : m_atoms) {
        auto& [positive, negated] = occurrences;
        if (positive.empty()) continue;
        if (!link_forced(positive, negated) || !link_forced(negated, positive)) return false;
        changed = changed || m_linked;
        m_linked = false;
      }
      for (auto& par : m_pars) {
        if (par.empty()) continue;
        std::uint32_t own = find(par[0]), first = find(par[1]);
        bool one_part = true;
        for (std::size_t j = 1; j < par.size(); ++j) {
          std::uint32_t c = find(par[j]);
          if (c == own) return false;
          one_part = one_part && c == first;
        }
        if (!one_part) continue;
        m_part[own] = first;
        par.clear();
        changed = true;
      }
    }
    return true;
  }

  std::uint32_t part(std::size_t root) { return find(static_cast<std::uint32_t>(root)); }

  Net_verdict verdict() {
    if (!contract()) return Net_verdict::Incorrect;
    if (m_units) return Net_verdict::Open;
    for (const auto& [name, occurrences] : m_atoms)
      if (!occurrences.first.empty()) return Net_verdict::Open;
    std::uint32_t root = find(0);
    for (std::uint32_t x = 0; x < m_part.size(); ++x)
      if (find(x) != root) return Net_verdict::Incorrect;
    return Net_verdict::Correct;
  }

 private:
  std::uint32_t node() {
    m_part.push_back(static_cast<std::uint32_t>(m_part.size()));
    return m_part.back();
  }
  std::uint32_t find(std::uint32_t x) {
    while (m_part[x] != x) x = m_part[x] = m_part[m_part[x]];
    return x;
  }
  // Links each atom of `mine` that has exactly one partner in `theirs` outside its own part; false
  // when an atom has none.
  bool link_forced(std::vector<std::uint32_t>& mine, std::vector<std::uint32_t>& theirs) {
    if (mine.size() > 8) return true;  // many partners: rarely forced, and costly to ask
    for (std::size_t i = 0; i < mine.size();) {
      std::uint32_t part = find(mine[i]);
      std::size_t partners = 0, partner = 0;
      for (std::size_t j = 0; j < theirs.size(); ++j)
        if (find(theirs[j]) != part) ++partners, partner = j;
      if (partners == 0) return false;
      if (partners > 1) {
        ++i;
        continue;
      }
      m_part[part] = find(theirs[partner]);
      mine.erase(mine.begin() + static_cast<long>(i));
      theirs.erase(theirs.begin() + static_cast<long>(partner));
      m_linked = true;
    }
    return true;
  }

  std::vector<std::uint32_t> m_part;                // union-find over the occurrences
  std::vector<std::vector<std::uint32_t>> m_pars;   // per par not yet merged: its node, then its premises
  std::unordered_map<std::uint32_t, std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>> m_atoms;  // unlinked, by name: positive, negated
  bool m_units = false;
  bool m_linked = false;
};

Sequent_prover::Net_verdict Sequent_prover::forced_net(const Sequent& sequent) const {
  return Net(*this, sequent).verdict();
}

// The rest of a sequent shared out among the elements of the focus that take a part of it, as a
// search over constraints: each distinct formula of the rest has copies to place and the sides it
// may still go to; each side must end balanced in every name and of measure 1, and a side that can
// receive nothing more is proved at once. Choices follow the side and name with fewest remedies.
class Sequent_prover::Sharing {
 public:
  static constexpr std::size_t any_side = SIZE_MAX;
  struct Bundle {  // formulas that go to one side together, in copies that may go to different sides
    std::vector<Id> members;
    int copies;
    std::size_t side;  // the only side it may go to, or any_side
  };

  Sharing(Sequent_prover& prover, std::vector<Bundle> bundles, const std::vector<Id>& sides)
      : m_prover(prover), m_bases(sides), m_items(std::move(bundles)) {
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
      std::sort(charges.begin(), charges.end(), [](const Local& a, const Local& b) { return a.name < b.name; });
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
      m_start.left[k] = m_items[k].copies;
      if (m_items[k].side != any_side)
        for (std::size_t i = 0; i < M; ++i) m_start.barred[k * M + i] = i != m_items[k].side;
    }
    m_start.placed.assign(K * M, 0);
    m_start.net.assign(M * L, 0);
    m_start.twice.assign(M, 0);
    m_start.proved.assign(M, 0);
    for (std::size_t i = 0; i < M; ++i) {
      m_start.twice[i] = m_prover.m_formulas[m_bases[i]].twice_measure;
      for (const Local& c : local_charges(m_bases[i])) m_start.net[i * L + c.name] += c.positive - c.negated;
    }
  }

  // Looks for a share-out whose every side is provable. Unknown when a side was not decided within
  // the round's allowance and no share-out was found.
  Outcome solve() {
    m_solution = m_start;
    return search(m_solution);
  }
  std::vector<Id> take(std::size_t i) const {  // side i's part of the rest in the share-out found, sorted
    std::vector<Id> out;
    for (std::size_t k = 0; k < K; ++k)
      for (std::int32_t c = 0; c < m_solution.placed[k * M + i]; ++c)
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
    std::vector<std::int32_t> left;     // per item: copies not yet placed
    std::vector<std::uint8_t> barred;   // per item and side: no more copies go there
    std::vector<std::int32_t> placed;   // per item and side
    std::vector<std::int32_t> net;      // per side and name: positive minus negated occurrences
    std::vector<std::int32_t> twice;    // per side: 2M
    std::vector<std::uint8_t> proved;   // per side: complete and proved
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

  void place(State& s, std::size_t k, std::size_t i, std::int32_t copies) const {
    s.left[k] -= copies;
    s.placed[k * M + i] += copies;
    for (const Local& c : m_charges[k]) s.net[i * L + c.name] += copies * (c.positive - c.negated);
    s.twice[i] += copies * m_twice[k];
  }

  // Draws every conclusion the constraints force: Refuted on a contradiction, Unknown when a complete
  // side is not decided within its allowance.
  Outcome propagate(State& s) {
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t k = 0; k < K; ++k) {
        if (s.left[k] == 0) continue;
        std::size_t ways = 0, way = 0;
        for (std::size_t i = 0; i < M; ++i)
          if (!s.barred[k * M + i]) ++ways, way = i;
        if (ways == 0) return Outcome::Refuted;
        if (ways == 1) place(s, k, way, s.left[k]), changed = true;
      }
      for (std::size_t i = 0; i < M && !changed; ++i) {
        std::int32_t low = s.twice[i], high = s.twice[i];
        bool complete = true;
        for (std::size_t k = 0; k < K; ++k) {
          if (!open(s, k, i)) continue;
          complete = false;
          std::int32_t t = s.left[k] * m_twice[k];
          (t < 0 ? low : high) += t;
        }
        if (low > 2 || high < 2) return Outcome::Refuted;
        if (complete) {
          if (!s.proved[i]) {
            Outcome side = prove_side(s, i);
            if (side != Outcome::Proved) return side;
          }
          s.proved[i] = 1;
          continue;
        }
        for (std::size_t l = 0; l < L && !changed; ++l) {
          std::int32_t need = s.net[i * L + l];
          if (need == 0) continue;
          std::int32_t supply = 0;
          std::size_t suppliers = 0, supplier = 0;
          for (std::size_t k = 0; k < K; ++k) {
            if (!open(s, k, i)) continue;
            std::int32_t n = remedy(k, l, need);
            if (n > 0) supply += s.left[k] * n, ++suppliers, supplier = k;
          }
          if (supply < (need > 0 ? need : -need)) return Outcome::Refuted;
          if (suppliers == 1) place(s, supplier, i, 1), changed = true;
        }
      }
    }
    return Outcome::Proved;
  }

  // How many occurrences of the name at l of the sign that `need` lacks item k holds.
  std::int32_t remedy(std::size_t k, std::size_t l, std::int32_t need) const {
    for (const Local& c : m_charges[k])
      if (c.name == l) return need > 0 ? c.negated : c.positive;
    return 0;
  }

  Outcome prove_side(const State& s, std::size_t i) {
    std::vector<Id> side{m_bases[i]};
    for (std::size_t k = 0; k < K; ++k)
      for (std::int32_t c = 0; c < s.placed[k * M + i]; ++c) side.insert(side.end(), m_items[k].members.begin(), m_items[k].members.end());
    Sequent sequent = m_prover.sequent(side);
    if (!m_prover.passes_counts(sequent)) return Outcome::Refuted;
    return m_prover.provable(sequent) ? Outcome::Proved : Outcome::Refuted;
  }

  // The next question: whether a copy of item k goes to side i.
  bool choose(const State& s, std::size_t& k_out, std::size_t& i_out) const {
    std::size_t best = SIZE_MAX;
    for (std::size_t i = 0; i < M; ++i)
      for (std::size_t l = 0; l < L; ++l) {
        std::int32_t need = s.net[i * L + l];
        if (need == 0) continue;
        std::size_t suppliers = 0, supplier = 0;
        std::int32_t supplier_fit = INT32_MIN;
        for (std::size_t k = 0; k < K; ++k) {
          if (!open(s, k, i) || remedy(k, l, need) == 0) continue;
          ++suppliers;
          std::int32_t f = fit(s, k, i);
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
      std::int32_t v = s.net[i * L + c.name], w = v + c.positive - c.negated;
      gain += (v < 0 ? -v : v) - (w < 0 ? -w : w);
    }
    return gain;
  }

  Outcome search(State& s) {
    m_prover.tick();
    Outcome forced = propagate(s);
    if (forced != Outcome::Proved) return forced;
    std::size_t k, i;
    if (!choose(s, k, i)) return Outcome::Proved;  // all placed, every side proved
    State with = s;
    place(with, k, i, 1);
    Outcome placed = search(with);
    if (placed == Outcome::Proved) {
      s = std::move(with);
      return placed;
    }
    s.barred[k * M + i] = 1;
    Outcome barred = search(s);
    return placed == Outcome::Unknown && barred == Outcome::Refuted ? Outcome::Unknown : barred;
  }

  Sequent_prover& m_prover;
  std::vector<Id> m_bases;   // per side: the element of the focus
  std::vector<Bundle> m_items;  // the rest, bundled
  std::vector<std::uint32_t> m_names;  // the names that occur, ascending
  std::vector<std::vector<Local>> m_charges;  // per item, summed over its members
  std::vector<std::int32_t> m_twice;          // per item: 2M of its members
  std::size_t K = 0, M = 0, L = 0;
  State m_start, m_solution;
};

Sequent_prover::Outcome Sequent_prover::try_focus(const Sequent& sequent, Id focus, const std::vector<bool>& positive,
                                                  Split& split) {
  Sequent rest = sequent;
  remove_one(rest, focus);
  const std::vector<Id>& elements = m_formulas[focus].elements;
  // The structure with the focus taken apart: what it ties together must go to one side, and a
  // cycle, or two elements tied together, rule the focus out.
  std::vector<Id> roots = rest;
  roots.insert(roots.end(), elements.begin(), elements.end());
  Net net(*this, roots);
  if (!net.contract()) return Outcome::Refuted;
  std::vector<std::uint32_t> part(roots.size());
  std::unordered_map<std::uint32_t, std::uint32_t> part_size;
  for (std::size_t r = 0; r < roots.size(); ++r) ++part_size[part[r] = net.part(r)];
  std::unordered_map<std::uint32_t, std::size_t> side_of_part;  // part -> position in `elements`
  for (std::size_t j = 0; j < elements.size(); ++j)
    if (!side_of_part.emplace(part[rest.size() + j], j).second) return Outcome::Refuted;

  split = Split{focus, std::vector<std::vector<Id>>(elements.size())};
  std::vector<bool> used(rest.size(), false);
  std::vector<std::size_t> sharing;  // positions in `elements`
  for (std::size_t j = 0; j < elements.size(); ++j) {
    const Formula& e = m_formulas[elements[j]];
    std::uint32_t own = part[rest.size() + j];
    if (e.tag == Tag::One) {
      if (part_size[own] > 1) return Outcome::Refuted;
      continue;
    }
    if (e.tag == Tag::Literal && positive[e.name] != e.negated) {
      // Takes its dual and nothing else: a dual tied to this element, or one tied to nothing.
      Id dual = m_interned.at({static_cast<std::uint32_t>(Tag::Literal), !e.negated, e.name});
      std::size_t taken = rest.size();
      for (std::size_t r = 0; r < rest.size() && taken == rest.size(); ++r)
        if (rest[r] == dual && !used[r] && part[r] == own) taken = r;
      if (taken == rest.size() && part_size[own] > 1) return Outcome::Refuted;
      for (std::size_t r = 0; r < rest.size() && taken == rest.size(); ++r)
        if (rest[r] == dual && !used[r] && part_size[part[r]] == 1) taken = r;
      if (taken == rest.size() || part_size[own] > 2) return Outcome::Refuted;
      used[taken] = true;
      split.takes[j] = {dual};
      continue;
    }
    sharing.push_back(j);
  }
  // What is left goes to the elements that share.
  std::vector<Sharing::Bundle> bundles;
  std::unordered_map<std::uint32_t, std::size_t> bundle_of_part;
  std::unordered_map<Id, std::size_t> bundle_of_free;  // formulas tied to nothing, by formula
  for (std::size_t r = 0; r < rest.size(); ++r) {
    if (used[r]) continue;
    std::size_t side = Sharing::any_side;
    if (auto tied = side_of_part.find(part[r]); tied != side_of_part.end()) {
      auto at = std::find(sharing.begin(), sharing.end(), tied->second);
      if (at == sharing.end()) return Outcome::Refuted;  // tied to an element that takes nothing more
      side = static_cast<std::size_t>(at - sharing.begin());
    }
    if (part_size[part[r]] == 1) {
      auto [at, fresh] = bundle_of_free.try_emplace(rest[r], bundles.size());
      if (fresh) bundles.push_back({{rest[r]}, 0, side});
      ++bundles[at->second].copies;
      continue;
    }
    auto [at, fresh] = bundle_of_part.try_emplace(part[r], bundles.size());
    if (fresh) bundles.push_back({{}, 1, side});
    bundles[at->second].members.push_back(rest[r]);
  }
  if (sharing.empty()) return bundles.empty() ? Outcome::Proved : Outcome::Refuted;
  if (sharing.size() == 1) {
    std::vector<Id> side{elements[sharing[0]]};
    for (const Sharing::Bundle& b : bundles)
      for (int c = 0; c < b.copies; ++c) side.insert(side.end(), b.members.begin(), b.members.end());
    if (!provable(this->sequent(side))) return Outcome::Refuted;
    side.erase(side.begin());
    std::sort(side.begin(), side.end());
    split.takes[sharing[0]] = std::move(side);
    return Outcome::Proved;
  }
  std::vector<Id> bases;
  for (std::size_t j : sharing) bases.push_back(elements[j]);
  Sharing sharer(*this, std::move(bundles), bases);
  Outcome outcome = sharer.solve();
  if (outcome == Outcome::Proved)
    for (std::size_t i = 0; i < sharing.size(); ++i) split.takes[sharing[i]] = sharer.take(i);
  return outcome;
}

}  // namespace Prove
