#include "search/search.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "rules/atoms.h"
#include "rules/canonical.h"
#include "rules/internal_error.h"

namespace Prove {

using Types::Kind;

namespace {

// Nothing ever leaves an element of a times, and two elements of one times never share a par list
// while both stand, so an atom whose partners all sit in sibling elements can never be paired.
// Checks, bottom up, that what each element of every times lacks can still come from outside it.
// `total` holds the counts of the whole structure; returns the counts of s, or nothing on a dead end.
std::optional<Atom_counts> reachable_counts(const Structure& s, const Atom_counts& total) {
  Atom_counts own;
  if (s.is_atom()) {
    count_atoms(s, own);
    return own;
  }
  Atom_counts lacking;  // for a times: (negated lacking, positive lacking) summed over its elements
  for (const Structure& e : s.elements()) {
    std::optional<Atom_counts> c = reachable_counts(e, total);
    if (!c) return std::nullopt;
    for (const auto& [name, pn] : *c) {
      own[name].first += pn.first;
      own[name].second += pn.second;
      if (s.kind() == Kind::Times) {
        lacking[name].first += std::max(0L, pn.first - pn.second);
        lacking[name].second += std::max(0L, pn.second - pn.first);
      }
    }
  }
  for (const auto& [name, need] : lacking) {
    const auto& all = total.at(name);
    const auto& inside = own[name];
    if (need.first > all.second - inside.second || need.second > all.first - inside.first) return std::nullopt;
  }
  return own;
}

bool partners_reachable(const Structure& s) {
  Atom_counts total;
  count_atoms(s, total);
  return reachable_counts(s, total).has_value();
}

struct Timeout {};

class Searcher {
 public:
  explicit Searcher(std::chrono::steady_clock::time_point deadline) : m_deadline(deadline) {}

  // Whether some sequence of choices takes s to the unit, remembered by sorted form. A times at the
  // root is decided element by element: no rule moves anything between them.
  bool derivable(const Structure& s) {
    if (s.is_atom_named("1")) return true;
    if (++m_steps % 64 == 0 && std::chrono::steady_clock::now() > m_deadline) throw Timeout{};
    Structure key = sort_structure(s);  // the rules do not care for the order of a list
    if (auto known = m_known.find(key); known != m_known.end()) return known->second;
    if (m_open.count(key)) return false;
    bool result;
    if (!partners_reachable(s)) {
      result = false;
    } else if (s.kind() == Kind::Times && s.elements().size() >= 2) {
      result = std::all_of(s.elements().begin(), s.elements().end(),
                           [&](const Structure& e) { return balanced(e) && twice_measure(e) == 2 && derivable(e); });
    } else {
      m_open.insert(key);
      result = some_choice(s, [&](const Move& m) { return derivable(m.result); });
      m_open.erase(key);
    }
    m_known.emplace(key, result);
    return result;
  }

  // The moves of a derivable structure, taking at each step the first choice that stays derivable.
  std::vector<Move> derivation(Structure s) {
    std::vector<Move> moves;
    while (!s.is_atom_named("1")) {
      bool found = some_choice(s, [&](const Move& m) {
        if (!derivable(m.result)) return false;
        moves.push_back(m);
        return true;
      });
      if (!found) internal_error(13);  // s was found derivable, so one of its choices is
      s = moves.back().result;
    }
    return moves;
  }

 private:
  // Tries the choices of every rule in a good order until `take` accepts one.
  template <class Take>
  bool some_choice(const Structure& s, Take&& take) {
    for (const Rule* rule : {&u1_rule, &u2_rule, &ai_rule, &dlis_rule}) {
      std::vector<Choice> choices = offered_choices(*rule, s);
      for (std::size_t i : trial_order(*rule, choices, s))
        if (take(Move{menu_number(*rule), i + 1, choices.size(), choices[i].result})) return true;
    }
    return false;
  }

  // The unit rules first (they only drop a neutral unit), then ai pairing the atoms whose name occurs
  // just twice in the whole structure (the pairing every proof must make), then the rest in order.
  static std::vector<std::size_t> trial_order(const Rule& rule, const std::vector<Choice>& choices, const Structure& s) {
    std::vector<std::size_t> order(choices.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (&rule != &ai_rule) return order;
    Atom_counts counts;
    count_atoms(s, counts);
    auto forced = [&](std::size_t i) {
      const Structure& atom = choices[i].instance.first.structure;
      auto found = counts.find(atom.name());
      return found != counts.end() && found->second.first + found->second.second == 2;
    };
    std::stable_partition(order.begin(), order.end(), forced);
    return order;
  }

  std::chrono::steady_clock::time_point m_deadline;
  std::size_t m_steps = 0;
  std::unordered_map<Structure, bool, Types::Structure_hash> m_known;  // sorted forms decided so far
  std::unordered_set<Structure, Types::Structure_hash> m_open;    // sorted forms on the current path
};

}  // namespace

long twice_measure(const Structure& s) {
  switch (s.kind()) {
    case Kind::NegAtom: return s.name() == "bot" ? 2 : 1;
    case Kind::Atom: return s.name() == "1" ? 2 : s.name() == "bot" ? 0 : 1;
    case Kind::Par:
    case Kind::Times: {
      long sum = 0;
      for (const Structure& e : s.elements()) sum += twice_measure(e);
      long k = static_cast<long>(s.elements().size());
      return s.kind() == Kind::Par ? sum : sum - 2 * (k - 1);
    }
  }
  return 0;
}

Search_result search(const Structure& typed, std::chrono::steady_clock::time_point deadline) {
  if (typed.is_atom_named("1")) return {Verdict::Derivable, {Move{backtrack_choice, 0, 0, typed}}};
  if (!balanced(typed) || twice_measure(typed) != 2) return {Verdict::Not_derivable, {}};
  Searcher searcher(deadline);
  try {
    if (searcher.derivable(typed)) return {Verdict::Derivable, searcher.derivation(typed)};
    return {Verdict::Not_derivable, {}};
  } catch (const Timeout&) {
    return {Verdict::Unknown, {}};
  }
}

}  // namespace Prove
