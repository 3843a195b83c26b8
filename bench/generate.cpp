#include "bench/generate.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace Bench {

using Kind = Formula::Kind;

Formula atom(std::string name) { return {Kind::Atom, std::move(name), {}}; }
Formula neg_atom(std::string name) { return {Kind::NegAtom, std::move(name), {}}; }

Formula compound(Kind kind, std::vector<Formula> elements) {
  std::vector<Formula> list;
  for (Formula& e : elements) {
    if (e.kind == kind)
      std::move(e.elements.begin(), e.elements.end(), std::back_inserter(list));
    else
      list.push_back(std::move(e));
  }
  if (list.size() == 1) return std::move(list.front());
  return {kind, "", std::move(list)};
}

// A braced list would copy both from its initializer_list: depth² on a chain.
Formula nest_pair(Kind kind, Formula left, Formula right) {
  Formula f{kind, "", {}};
  f.elements.reserve(2);
  f.elements.push_back(std::move(left));
  f.elements.push_back(std::move(right));
  return f;
}

namespace {

void write(const Formula& f, std::string& out) {
  switch (f.kind) {
    case Kind::NegAtom: out += '-'; [[fallthrough]];
    case Kind::Atom: out += f.name; return;
    case Kind::Par:
    case Kind::Times:
      out += f.kind == Kind::Par ? "[ " : "( ";
      for (std::size_t i = 0; i < f.elements.size(); ++i) {
        if (i) out += f.kind == Kind::Par ? " | " : " * ";
        write(f.elements[i], out);
      }
      out += f.kind == Kind::Par ? " ]" : " )";
  }
}

bool is_atom(const Formula& f) { return f.kind == Kind::NegAtom || f.kind == Kind::Atom; }
bool is_unit(const Formula& f) { return f.kind == Kind::Atom && (f.name == "1" || f.name == "bot"); }

// What f adds to a list of this kind: its elements when it is of that kind, else itself.
std::vector<Formula> spliced(const Formula& f, Kind kind) { return f.kind == kind ? f.elements : std::vector<Formula>{f}; }

template <class Visit>
void each_atom(const Formula& f, const Visit& visit) {
  if (is_atom(f)) return visit(f);
  for (const Formula& e : f.elements) each_atom(e, visit);
}

// The atoms of f, each as its text, or the texts of their duals (a and -a, 1 and bot).
std::set<std::string> atom_texts(const Formula& f, bool duals) {
  std::set<std::string> out;
  each_atom(f, [&](const Formula& a) {
    bool negated = (a.kind == Kind::NegAtom) != duals;
    if (is_unit(a) && duals)
      out.insert(a.name == "1" ? "bot" : "1");
    else
      out.insert((negated ? "-" : "") + a.name);
  });
  return out;
}

// The dialogue offers to move r next to x only when some atom of r is the dual of an atom of x.
bool interacts(const Formula& r, const Formula& x) {
  std::set<std::string> mine = atom_texts(r, false), wanted = atom_texts(x, true);
  return std::any_of(mine.begin(), mine.end(), [&](const std::string& a) { return wanted.count(a) > 0; });
}

class Random {
 public:
  explicit Random(std::uint64_t seed) : m_engine(seed) {}
  std::size_t pick(std::size_t n) { return m_engine() % n; }  // the engine's output is fixed by the standard
  std::uint64_t next() { return m_engine(); }
  bool one_in(std::size_t n) { return pick(n) == 0; }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[pick(i)]);
  }

 private:
  std::mt19937_64 m_engine;
};

// The seed of a later attempt, when the first draw does not fit.
std::uint64_t attempt_seed(std::uint64_t seed, int attempt) { return seed + 0x9e3779b97f4a7c15ULL * attempt; }

// a, ..., z, aa, ab, ...; bot, a unit, as bot_.
std::string name_of(std::size_t i) {
  std::string s;
  for (++i; i > 0; i /= 26) s.insert(s.begin(), static_cast<char>('a' + --i % 26));
  return s == "bot" ? "bot_" : s;
}

// The sizes of k parts of n, each at least 2 (n >= 2k), cut at random places. The parts are even
// but for one when n is odd: an odd part needs a unit, and units should stay a small share.
std::vector<int> split(int n, int k, Random& random) {
  int pairs = n / 2 - k;
  std::vector<int> cuts{0, pairs};
  for (int i = 1; i < k; ++i) cuts.push_back(static_cast<int>(random.pick(static_cast<std::size_t>(pairs + 1))));
  std::sort(cuts.begin(), cuts.end());
  std::vector<int> parts;
  for (int i = 0; i < k; ++i) parts.push_back(2 + 2 * (cuts[i + 1] - cuts[i]));
  if (n % 2) parts[random.pick(parts.size())]++;
  return parts;
}

// The last times rule of a proof: the formulas its premises keep, the premise each came from, and
// the formula each premise gives to the times.
struct Last_times {
  std::vector<Formula> context;
  std::vector<std::size_t> premise;
  std::vector<Formula> factors;
};

// Random proofs in the sequent calculus of MLL with units: axioms a, -a and 1; bot added to a
// sequent; par joining two formulas of a sequent; a times of k premises joining one formula of each.
class Prover {
 public:
  Prover(int names, std::uint64_t seed, Sizes sizes = Sizes::Cuts)
      : m_names(static_cast<std::size_t>(std::max(names, 1))), m_random(seed), m_sizes(sizes) {}

  // The conclusion of a random proof with this many atoms, the units included.
  std::vector<Formula> proof(int atoms) {
    if (atoms == 1) return {atom("1")};
    if (atoms == 2) {
      std::string x = name_of(m_random.pick(m_names));
      return {atom(x), neg_atom(x)};
    }
    if (m_random.one_in(16)) {
      std::vector<Formula> sequent = proof(atoms - 1);
      sequent.push_back(atom("bot"));
      return sequent;
    }
    Last_times rule = times_rule(atoms);
    std::vector<Formula> sequent = std::move(rule.context);
    sequent.push_back(compound(Kind::Times, std::move(rule.factors)));
    while (sequent.size() >= 2 && m_random.one_in(3)) {  // par two formulas
      m_random.shuffle(sequent);
      Formula x = std::move(sequent.back());
      sequent.pop_back();
      sequent.back() = compound(Kind::Par, {std::move(sequent.back()), std::move(x)});
    }
    m_random.shuffle(sequent);
    return sequent;
  }

  // A times rule whose premises have this many atoms in all (at least 3).
  Last_times times_rule(int atoms) {
    bool unit = atoms < 4 || m_random.one_in(12);  // one premise is the axiom 1
    int rest = atoms - unit;
    std::size_t r = m_random.pick(10);
    int k = r < 6 ? 2 : r < 9 ? 3 : 4;
    k = std::max(unit ? 1 : 2, std::min(k - unit, rest / 2));
    Last_times rule;
    std::vector<std::vector<Formula>> premises;
    std::vector<int> parts = m_sizes == Sizes::Cuts ? split(rest, k, m_random) : balanced_sizes(rest, k, m_random.next());
    for (int part : parts) premises.push_back(proof(part));
    if (unit) premises.push_back({atom("1")});
    for (std::size_t i = 0; i < premises.size(); ++i) {
      std::vector<Formula>& sequent = premises[i];
      std::swap(sequent[m_random.pick(sequent.size())], sequent.back());
      rule.factors.push_back(std::move(sequent.back()));
      sequent.pop_back();
      for (Formula& f : sequent) {
        rule.context.push_back(std::move(f));
        rule.premise.push_back(i);
      }
    }
    return rule;
  }

 private:
  std::size_t m_names;
  Random m_random;
  Sizes m_sizes;
};

// A derivable structure whose last rule was a times, its context split into the root's elements,
// and a first step of the dialogue that keeps it derivable: dlis moves context[mover] next to
// factors[target] (an element of the times, not a times itself), as the proof had them side by side.
struct Derivable {
  Last_times rule;
  bool bot = false;  // bot beside the conclusion of the times
  bool has_step = false;
  std::size_t mover = 0, target = 0;
};

Derivable derivable_rule(int atoms, int names, std::uint64_t seed, Sizes sizes = Sizes::Cuts) {
  Random random(seed ^ 1);
  Derivable d;
  d.bot = random.one_in(16);
  Last_times rule = Prover(names, seed, sizes).times_rule(atoms - d.bot);
  d.rule.factors = std::move(rule.factors);
  for (std::size_t i = 0; i < rule.context.size(); ++i)  // a par's elements are the root's
    for (Formula& e : spliced(rule.context[i], Kind::Par)) {
      d.rule.context.push_back(std::move(e));
      d.rule.premise.push_back(rule.premise[i]);
    }
  std::vector<std::pair<std::size_t, std::size_t>> steps;
  for (std::size_t i = 0; i < d.rule.context.size(); ++i) {
    const Formula& factor = d.rule.factors[d.rule.premise[i]];
    if (factor.kind != Kind::Times && interacts(d.rule.context[i], factor)) steps.emplace_back(i, d.rule.premise[i]);
  }
  if (!steps.empty()) {
    d.has_step = true;
    std::tie(d.mover, d.target) = steps[random.pick(steps.size())];
  }
  return d;
}

std::vector<Formula> root_list(const Derivable& d) {
  std::vector<Formula> list = d.rule.context;
  list.push_back(compound(Kind::Times, d.rule.factors));
  if (d.bot) list.push_back(atom("bot"));
  return list;
}

// Nesting as users type it, one level at a time so that the first rule's normalisation removes it
// all: a few elements of a list grouped in a compound of the list's own kind, an element in a
// one-element compound (a par in a times, a times in a par, an atom in either). Elements marked
// `kept` stay as they are and where they are.
Formula nest_list(Kind kind, std::vector<Formula> list, std::vector<bool> kept, Random& random);

Formula nest(const Formula& f, Random& random) {
  if (is_atom(f)) return f;
  return nest_list(f.kind, f.elements, std::vector<bool>(f.elements.size(), false), random);
}

Formula nest_list(Kind kind, std::vector<Formula> list, std::vector<bool> kept, Random& random) {
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!kept[i]) {
      list[i] = nest(list[i], random);
      free.push_back(i);
    }
  if (list.size() >= 3 && free.size() >= 2 && random.one_in(3)) {
    random.shuffle(free);
    free.resize(2 + random.pick(std::min(free.size(), list.size() - 1) - 1));
    std::sort(free.begin(), free.end());
    Formula group{kind, "", {}};
    for (std::size_t i : free) group.elements.push_back(std::move(list[i]));
    for (std::size_t j = free.size(); j-- > 1;) {
      list.erase(list.begin() + static_cast<long>(free[j]));
      kept.erase(kept.begin() + static_cast<long>(free[j]));
    }
    list[free.front()] = std::move(group);
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (kept[i] || !random.one_in(6)) continue;
    Kind wrap = list[i].kind == Kind::Par     ? Kind::Times
                : list[i].kind == Kind::Times ? Kind::Par
                : random.one_in(2)            ? Kind::Par
                                              : Kind::Times;
    list[i] = Formula{wrap, "", {std::move(list[i])}};
  }
  return Formula{kind, "", std::move(list)};
}

Formula random_tree(int atoms, std::size_t names, Random& random) {
  if (atoms == 1) {
    std::size_t k = random.pick(16);
    if (k < 2) return atom(k == 0 ? "1" : "bot");
    std::string x = name_of(random.pick(names));
    return k % 2 ? atom(x) : neg_atom(x);
  }
  int left = 1 + static_cast<int>(random.pick(static_cast<std::size_t>(atoms - 1)));
  Formula a = random_tree(left, names, random), b = random_tree(atoms - left, names, random);
  return compound(random.one_in(2) ? Kind::Par : Kind::Times, {std::move(a), std::move(b)});
}

}  // namespace

std::string text(const Formula& f) {
  std::string out;
  write(f, out);
  return out;
}

bool is_canonical(const Formula& f) {
  if (is_atom(f)) return true;
  return f.elements.size() >= 2 && std::all_of(f.elements.begin(), f.elements.end(), [&](const Formula& e) {
           return e.kind != f.kind && is_canonical(e);
         });
}

Formula canonical(const Formula& f) {
  if (is_atom(f)) return f;
  std::vector<Formula> list;
  for (const Formula& e : f.elements) list.push_back(canonical(e));
  Formula c = compound(f.kind, std::move(list));
  std::sort(c.elements.begin(), c.elements.end(), [](const Formula& a, const Formula& b) { return text(a) < text(b); });
  return c;
}

bool balanced(const Formula& f) {
  std::map<std::string, long> count;
  each_atom(f, [&](const Formula& a) {
    if (!is_unit(a)) count[a.name] += a.kind == Kind::Atom ? 1 : -1;
  });
  return std::all_of(count.begin(), count.end(), [](const auto& c) { return c.second == 0; });
}

long twice_measure(const Formula& f) {
  if (is_atom(f)) return f.kind == Kind::Atom && f.name == "1" ? 2 : f.kind == Kind::Atom && f.name == "bot" ? 0 : 1;
  long sum = 0;
  for (const Formula& e : f.elements) sum += twice_measure(e);
  return f.kind == Kind::Par ? sum : sum - 2 * (static_cast<long>(f.elements.size()) - 1);
}

int atom_count(const Formula& f) {
  int n = 0;
  each_atom(f, [&](const Formula&) { ++n; });
  return n;
}

int name_count(const Formula& f) {
  std::set<std::string> names;
  each_atom(f, [&](const Formula& a) {
    if (!is_unit(a)) names.insert(a.name);
  });
  return static_cast<int>(names.size());
}

Formula derivable(int atoms, int names, std::uint64_t seed) { return derivable(atoms, names, seed, Sizes::Cuts); }

Formula derivable(int atoms, int names, std::uint64_t seed, Sizes sizes) {
  if (atoms < 4) return compound(Kind::Par, Prover(names, seed, sizes).proof(atoms));
  std::vector<Formula> list = root_list(derivable_rule(atoms, names, seed, sizes));
  Random(seed ^ 2).shuffle(list);
  return compound(Kind::Par, std::move(list));
}

// The nesting never touches the formula that a first step moves, the times it moves into and that
// times' element it joins: the step is offered as in the canonical form, and its normalisation
// leaves the canonical structure of a derivable one. Failing such a step, a bot at the root lets u1
// normalise it all.
Formula typed(int atoms, int names, std::uint64_t seed) {
  Derivable d;
  for (int attempt = 0; attempt < 100 && !d.has_step; ++attempt) d = derivable_rule(std::max(atoms, 4), names, attempt_seed(seed, attempt));
  Random random(seed ^ 3);
  std::vector<Formula> list = root_list(d);
  std::vector<bool> kept(list.size(), false);
  if (d.has_step) {
    std::vector<Formula> factors;  // the times' own list, its target nested only inside
    std::vector<bool> fixed;
    for (std::size_t i = 0; i < d.rule.factors.size(); ++i) {
      for (const Formula& e : spliced(d.rule.factors[i], Kind::Times)) {
        factors.push_back(i == d.target ? nest(e, random) : e);
        fixed.push_back(i == d.target);
      }
    }
    std::size_t times = d.rule.context.size();
    list[times] = nest_list(Kind::Times, std::move(factors), std::move(fixed), random);
    list[d.mover] = nest(list[d.mover], random);
    kept[times] = kept[d.mover] = true;
  } else {
    list.push_back(atom("bot"));
    kept.push_back(true);
  }
  std::vector<std::size_t> order(list.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  random.shuffle(order);
  std::vector<Formula> shuffled;
  std::vector<bool> marks;
  for (std::size_t i : order) {
    shuffled.push_back(std::move(list[i]));
    marks.push_back(kept[i]);
  }
  return nest_list(Kind::Par, std::move(shuffled), std::move(marks), random);
}

// Two positive atoms of different names trade names; the pair is one whose trade changes the
// structure, not two atoms side by side in one list.
Formula near_miss(int atoms, int names, std::uint64_t seed) { return near_miss(atoms, names, seed, Sizes::Cuts); }

Formula near_miss(int atoms, int names, std::uint64_t seed, Sizes sizes) {
  for (int attempt = 0;; ++attempt) {
    Formula f = derivable(atoms, names, attempt_seed(seed, attempt), sizes);
    std::string before = text(canonical(f));
    std::vector<Formula*> positive, stack{&f};
    while (!stack.empty()) {
      Formula* g = stack.back();
      stack.pop_back();
      if (g->kind == Kind::Atom && !is_unit(*g)) positive.push_back(g);
      for (Formula& e : g->elements) stack.push_back(&e);
    }
    Random random(attempt_seed(seed, attempt) ^ 4);
    random.shuffle(positive);
    for (std::size_t i = 0; i < positive.size(); ++i)
      for (std::size_t j = i + 1; j < positive.size(); ++j) {
        if (positive[i]->name == positive[j]->name) continue;
        std::swap(positive[i]->name, positive[j]->name);
        if (text(canonical(f)) != before) return f;
        std::swap(positive[i]->name, positive[j]->name);
      }
  }
}

// The first 1, depth first and left to right: whether the -bot in its place can still meet a bot
// decides the verdict.
Formula negated_bot(int atoms, int names, std::uint64_t seed) {
  Formula f;
  for (int attempt = 0; attempt < 100; ++attempt) {
    f = typed(atoms, names, attempt_seed(seed, attempt));
    std::vector<Formula*> stack{&f};
    while (!stack.empty()) {
      Formula* g = stack.back();
      stack.pop_back();
      if (g->kind == Kind::Atom && g->name == "1") {
        *g = neg_atom("bot");
        return f;
      }
      for (auto e = g->elements.rbegin(); e != g->elements.rend(); ++e) stack.push_back(&*e);
    }
  }
  return f;
}

Formula random_structure(int atoms, int names, std::uint64_t seed) {
  Random random(seed);
  return random_tree(atoms, static_cast<std::size_t>(std::max(names, 1)), random);
}

namespace {

Formula unit_tree(int units, Random& random) {
  if (units == 1) return atom("1");
  if (random.one_in(4)) return Formula{Kind::Par, "", {atom("bot"), unit_tree(units - 1, random)}};
  int left = 1 + static_cast<int>(random.pick(static_cast<std::size_t>(units - 1)));
  Formula a = unit_tree(left, random), b = unit_tree(units - left, random);
  return Formula{Kind::Times, "", {std::move(a), std::move(b)}};
}

}  // namespace

Formula typed_units(int units, std::uint64_t seed) {
  Random random(seed);
  return unit_tree(std::max(units, 1), random);
}

Formula typed_bot_chain(int depth) {
  Formula f{Kind::Par, "", {atom("a"), neg_atom("a")}};
  for (int level = 0; level < depth; ++level) f = nest_pair(Kind::Par, atom("bot"), std::move(f));
  return f;
}

Formula classic() {
  auto pair = [](const char* a, const char* b) { return compound(Kind::Times, {atom(a), neg_atom(b)}); };
  return compound(Kind::Par, {pair("A", "B"), pair("B", "A"), pair("B", "C"), pair("C", "B"),
                              compound(Kind::Times, {compound(Kind::Par, {neg_atom("A"), atom("C")}),
                                                     compound(Kind::Par, {neg_atom("C"), atom("A")})})});
}

}  // namespace Bench
