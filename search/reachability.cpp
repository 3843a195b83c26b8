#include "search/reachability.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "rules/atoms.h"

namespace Prove {

using Types::Kind;

namespace {


// Nothing ever leaves an element of a times, and two elements of one times never share a par list
// while both stand, so an atom whose partners all sit in sibling elements can never be paired.
// Checks, bottom up, that what each element of every times lacks can still come from outside it.
// A -bot goes only with a bot (ai), while a bot may also go alone (u1) or with a 1: a -bot needs a
// bot, and a bot needs nothing. A compound's counts are those of its largest element with the
// others' merged in, and the names out of balance are kept apart, so that a times looks only at
// what its elements lack: on a deep chain the walk costs about its size, not its size times its
// depth. `each` is called at each compound, once its counts are merged.
class Reachability {
 public:
  explicit Reachability(const std::function<void()>& each) : m_each(each) {}

  bool holds(const Structure& s) {
    for_each_atom(s, [&](const Structure& a) {
      auto [name, c] = atom(a, m_total_bots);
      if (name != UINT32_MAX) m_total[name].first += c.first, m_total[name].second += c.second;
    });
    if (m_total_bots.negated_bots > m_total_bots.bots) return false;
    Counts own;
    return walk(s, own);
  }

 private:
  using Pair = std::pair<long, long>;
  struct Counts {
    std::unordered_map<std::uint32_t, Pair> atoms;  // by name: (positive, negated), the units aside
    std::unordered_set<std::uint32_t> uneven;       // the names whose two counts differ
    Bot_counts bots;
  };

  static void add(Counts& into, std::uint32_t name, Pair by) {
    Pair& c = into.atoms[name];
    c.first += by.first, c.second += by.second;
    if (c.first != c.second)
      into.uneven.insert(name);
    else
      into.uneven.erase(name);
  }

  // An atom's own counts, the units aside (its name's number, UINT32_MAX for a unit, and one of the
  // sign it is), added to `bots` for a bot or -bot. Names are numbered as first met.
  std::pair<std::uint32_t, Pair> atom(const Structure& a, Bot_counts& bots) {
    if (a.name() == Types::bot_name) ++(a.kind() == Kind::Atom ? bots.bots : bots.negated_bots);
    if (Types::is_unit_name(a.name())) return {UINT32_MAX, {0, 0}};
    auto [at, fresh] = m_names.try_emplace(a.name(), static_cast<std::uint32_t>(m_total.size()));
    if (fresh) m_total.push_back({0, 0});
    bool positive = a.kind() == Kind::Atom;
    return {at->second, {positive, !positive}};
  }

  static void merge(Counts& into, Counts& from) {  // leaves `from` to be cleared
    into.bots.bots += from.bots.bots, into.bots.negated_bots += from.bots.negated_bots;
    if (from.atoms.size() > into.atoms.size()) std::swap(into.atoms, from.atoms), std::swap(into.uneven, from.uneven);
    for (const auto& [name, by] : from.atoms) add(into, name, by);
  }

  // The counts of the elements of s into `own`, empty on entry; false on a dead end.
  bool walk(const Structure& s, Counts& own) {
    bool times = s.kind() == Kind::Times;
    std::unordered_map<std::uint32_t, Pair> lacking;  // for a times: (negated lacking, positive lacking) summed over its elements
    long lacking_bots = 0;                           // for a times: the bots its elements lack
    auto lack = [&](std::uint32_t name, Pair c) {
      Pair& l = lacking[name];
      l.first += std::max(0L, c.first - c.second);
      l.second += std::max(0L, c.second - c.first);
    };
    Counts below;
    for (const Structure& e : s.elements()) {
      if (e.is_atom()) {
        Bot_counts bots;
        auto [name, c] = atom(e, bots);
        own.bots.bots += bots.bots, own.bots.negated_bots += bots.negated_bots;
        lacking_bots += bots.negated_bots;
        if (name == UINT32_MAX) continue;
        if (times) lack(name, c);
        add(own, name, c);
        continue;
      }
      below = Counts{};
      if (!walk(e, below)) return false;
      if (times) {
        for (std::uint32_t name : below.uneven) lack(name, below.atoms.at(name));
        lacking_bots += std::max(0L, below.bots.negated_bots - below.bots.bots);
      }
      merge(own, below);
    }
    m_each();
    if (!times) return true;
    for (const auto& [name, need] : lacking) {
      const Pair& all = m_total[name];
      const Pair& inside = own.atoms.at(name);
      if (need.first > all.second - inside.second || need.second > all.first - inside.first) return false;
    }
    return lacking_bots <= m_total_bots.bots - own.bots.bots;
  }

  const std::function<void()>& m_each;
  std::unordered_map<std::string, std::uint32_t> m_names;
  std::vector<Pair> m_total;  // by name: the whole structure's counts
  Bot_counts m_total_bots;
};

}  // namespace

bool partners_reachable(const Structure& s, const std::function<void()>& each) {
  return Reachability(each).holds(s);
}

}  // namespace Prove
