#include "search/formulas.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace Prove {

using Types::Kind;

// The length and the order of the words both count, so two equal multisets meet under one key only
// when they are sorted first.
std::size_t Key_hash::operator()(const std::vector<std::uint32_t>& key) const {
  std::size_t h = key.size() * 0x9e3779b97f4a7c15ULL;
  for (std::uint32_t x : key) h = (h ^ x) * 0x100000001b3ULL + (h >> 29);
  return h;
}

std::size_t formula_memory(const Options& options) {
  return std::max(options.formula_memory_factor * options.memory, options.least_formula_memory);
}

Formulas::Formulas(Budget& budget, const Options& options)
    : m_budget(budget),
      m_most_bytes(formula_memory(options)),
      m_bytes_per_time_check(options.bytes_per_time_check) {
  m_one = intern(Formula{Tag::One, false, 0, {}, 2, {}, {}});
  m_bot = intern(Formula{Tag::Bot, false, 0, {}, 0, {}, {}});
}

// The key must be laid out exactly as intern lays it out: tag, sign, name, then no elements.
// Nothing is interned here, so a caller has to expect no_formula and must not index with it.
Id Formulas::dual(Id literal) const {
  const Formula& f = m_formulas[literal];
  auto found = m_interned.find({static_cast<std::uint32_t>(Tag::Literal), !f.negated, f.name});
  return found == m_interned.end() ? no_formula : found->second;
}

Id Formulas::dual_of(Id f) {
  std::vector<Id> pending{f};  // with a stack of its own: a formula may be nested very deep
  while (!pending.empty()) {
    Id at = pending.back();
    const Formula& g = m_formulas[at];
    if (m_duals.contains(at)) {
      pending.pop_back();
      continue;
    }
    if (g.tag == Tag::One || g.tag == Tag::Bot || g.tag == Tag::Literal) {
      m_duals[at] = g.tag == Tag::One ? m_bot : g.tag == Tag::Bot ? m_one : dual(at);
      pending.pop_back();
      continue;
    }
    bool ready = true;
    for (Id e : g.elements)
      if (!m_duals.contains(e)) pending.push_back(e), ready = false;
    if (!ready) continue;
    // Neither list holds one of its own kind, so the duals of the elements need no splicing.
    std::vector<std::uint32_t> key{static_cast<std::uint32_t>(g.tag == Tag::Par ? Tag::Times : Tag::Par), 0, 0};
    Id found = no_formula;
    for (Id e : g.elements) key.push_back(m_duals[e]);
    if (std::find(key.begin() + 3, key.end(), no_formula) == key.end()) {
      std::sort(key.begin() + 3, key.end());
      if (auto known = m_interned.find(key); known != m_interned.end()) found = known->second;
    }
    m_duals[at] = found;
    pending.pop_back();
  }
  return m_duals[f];
}

Id Formulas::intern(Formula f) {
  std::vector<std::uint32_t> key{static_cast<std::uint32_t>(f.tag), f.negated, f.name};
  key.insert(key.end(), f.elements.begin(), f.elements.end());
  std::size_t key_bytes = 64 + sizeof(std::uint32_t) * key.size();  // a node, its key, a bucket
  auto [at, fresh] = m_interned.try_emplace(std::move(key), static_cast<Id>(m_formulas.size()));
  if (!fresh) return at->second;
  std::size_t added = key_bytes + sizeof(Formula) + sizeof(Id) * f.elements.capacity() +
                      sizeof(Charge) * (f.charges.capacity() + f.demand.capacity());
  m_bytes += added;
  m_formulas.push_back(std::move(f));
  if (m_bytes > m_most_bytes) throw Out_of_memory{};
  count_work(added);
  return at->second;
}

void Formulas::count_work(std::size_t bytes) {
  m_work += bytes;
  if (m_work - m_checked_work > m_bytes_per_time_check) {  // interning a deep chain, or a wide list, takes long
    m_checked_work = m_work;
    m_budget.check_time();
  }
}

// A new name also lengthens the scratch counts, which lets passes_counts index them by any name
// without a check. Demand stays empty, as only a times makes demands.
Id Formulas::literal(bool negated, const std::string& name) {
  auto [at, fresh] = m_names.try_emplace(name, static_cast<std::uint32_t>(m_names.size()));
  std::uint32_t n = at->second;
  if (fresh) {
    m_positive.push_back(0);
    m_negated.push_back(0);
  }
  return intern(Formula{Tag::Literal, negated, n, {}, 1, {{n, negated ? 0 : 1, negated ? 1 : 0}}, {}});
}

Id Formulas::formula(const Structure& s) {
  if (auto known = m_of_structure.find(s); known != m_of_structure.end()) return known->second;
  Id id;
  if (s.is_atom()) {
    assert(!is_negated_bot(s));
    bool positive = s.kind() == Kind::Atom;
    id = is_one(s) ? m_one : is_bot(s) ? m_bot : literal(!positive, s.name());
  } else {
    std::vector<Id> elements;
    for (const Structure& e : s.elements()) elements.push_back(formula(e));
    id = compound(s.kind() == Kind::Par ? Tag::Par : Tag::Times, std::move(elements));
  }
  m_of_structure.emplace(s, id);
  m_bytes += 64;
  return id;
}

namespace {

// Charges gathered from many lists as one list ascending by name, the charges of a name combined:
// one sort of them all, not a merge per list, which on a list of n elements would cost n^2.
template <class Combine>
std::vector<Charge> combined(std::vector<Charge> all, Combine combine) {
  std::stable_sort(all.begin(), all.end(), [](const Charge& a, const Charge& b) { return a.name < b.name; });
  std::vector<Charge> out;
  for (const Charge& c : all) {
    if (!out.empty() && out.back().name == c.name)
      out.back() = combine(out.back(), c);
    else
      out.push_back(c);
  }
  return out;
}

Charge sum(Charge a, Charge b) { return Charge{a.name, a.positive + b.positive, a.negated + b.negated}; }
Charge most(Charge a, Charge b) { return Charge{a.name, std::max(a.positive, b.positive), std::max(a.negated, b.negated)}; }

}  // namespace

// ( 1 * A ) is A and [ bot | A ] is A, in the sequent calculus as in the dialogue (u2 and u1): the
// unit of a list goes, nested lists of one kind are spliced, and a list of one element is that element.
Id Formulas::compound(Tag tag, const std::vector<Id>& list) {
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
  std::vector<Charge> charges, demand, lacking;
  for (Id e : f.elements) {
    const Formula& g = m_formulas[e];
    f.nodes += g.nodes;
    f.twice_measure += g.twice_measure;
    charges.insert(charges.end(), g.charges.begin(), g.charges.end());
    demand.insert(demand.end(), g.demand.begin(), g.demand.end());
    if (f.tag == Tag::Times)
      for (const Charge& c : g.charges)
        lacking.push_back({c.name, std::max(0, c.negated - c.positive), std::max(0, c.positive - c.negated)});
  }
  count_work(sizeof(Charge) * (charges.size() + demand.size() + lacking.size()) + sizeof(Id) * f.elements.size());
  f.charges = combined(std::move(charges), sum);
  if (f.tag == Tag::Times) {
    f.twice_measure -= 2 * (static_cast<std::int32_t>(f.elements.size()) - 1);
    // What the elements lack must come from outside the times, beside what the times holds itself.
    auto inside = f.charges.begin();
    for (const Charge& l : combined(std::move(lacking), sum)) {
      while (inside->name != l.name) ++inside;
      Charge need{l.name, l.positive ? l.positive + inside->positive : 0, l.negated ? l.negated + inside->negated : 0};
      if (need.positive || need.negated) demand.push_back(need);
    }
  }
  f.demand = combined(std::move(demand), most);
  return intern(std::move(f));
}

// Only pars at the top are opened; one inside a times stays closed until that times is split.
// Sorting at the end makes the order of opening irrelevant.
Sequent Formulas::sequent(const std::vector<Id>& formulas) const {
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

// The scratch counts are all zero on entry and must be again on exit, so only the names touched
// are reset. An empty sequent fails, its measure being 0.
bool Formulas::passes_counts(const Sequent& sequent) {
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

// Taking movers in greedily is enough: what has been met only grows, so a mover that fits now
// would still fit later. One without atoms never fits and makes the answer false.
bool Formulas::interacting(Id element, std::vector<Id> movers) const {
  // At 2n: a positive n meets a dual there; at 2n + 1: a negated n does.
  std::vector<std::uint8_t> met(2 * m_names.size(), 0);
  auto take_in = [&](Id f) {
    for (const Charge& c : m_formulas[f].charges) {
      if (c.positive) met[2 * c.name + 1] = 1;
      if (c.negated) met[2 * c.name] = 1;
    }
  };
  auto meets = [&](Id f) {
    return std::any_of(m_formulas[f].charges.begin(), m_formulas[f].charges.end(),
                       [&](const Charge& c) { return (c.positive && met[2 * c.name]) || (c.negated && met[2 * c.name + 1]); });
  };
  take_in(element);
  for (;;) {
    auto next = std::find_if(movers.begin(), movers.end(), meets);
    if (next == movers.end()) return movers.empty();
    take_in(*next);
    movers.erase(next);
  }
}

}  // namespace Prove
