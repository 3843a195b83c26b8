#include "search/search.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "rules/atoms.h"
#include "rules/canonical.h"
#include "rules/internal_error.h"
#include "search/plan.h"
#include "search/sequent.h"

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
    if (a.name() == "bot") ++(a.kind() == Kind::Atom ? bots.bots : bots.negated_bots);
    if (a.name() == "bot" || a.name() == "1") return {UINT32_MAX, {0, 0}};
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

bool partners_reachable(const Structure& s, const std::function<void()>& each) {
  return Reachability(each).holds(s);
}

// s with a 1 for each -bot. The dialogue's choices on s are choices on it too, giving the same results
// so changed: a -bot and a bot that ai pairs are a 1 and a bot it pairs; dlis moves an element next
// to one holding a -bot for a bot it holds, as it does next to a 1 (the dual of both is bot), and a
// -bot in the element that moves lets nothing move (nothing has it as its dual); u2 removes the same
// 1s. So a derivable s makes it derivable, and a refutation of it refutes s; without -bot, the prover
// decides its flat form.
Structure with_ones_for_negated_bots(const Structure& s) {
  if (s.is_atom()) return s.kind() == Kind::NegAtom && s.name() == "bot" ? Structure::atom("1") : s;
  std::vector<Structure> elements;
  bool changed = false;  // a subtree without -bot comes back as the same node, and so does s
  for (const Structure& e : s.elements()) {
    elements.push_back(with_ones_for_negated_bots(e));
    changed = changed || !elements.back().same_node(e);
  }
  return changed ? Structure::compound(s.kind(), std::move(elements)) : s;
}

// The fewest steps down from t to a -bot and to a bot, SIZE_MAX / 4 (past any tree) for none; `best`
// takes the fewest steps between a -bot and a bot within t.
std::pair<std::size_t, std::size_t> nearest_bots(const Structure& t, std::size_t& best) {
  constexpr std::size_t none = SIZE_MAX / 4;
  if (t.is_atom()) {
    bool named = t.name() == "bot";
    return {named && t.kind() == Kind::NegAtom ? 0 : none, named && t.kind() == Kind::Atom ? 0 : none};
  }
  std::pair<std::size_t, std::size_t> near{none, none};
  for (const Structure& e : t.elements()) {
    auto [negated, plain] = nearest_bots(e, best);
    best = std::min({best, near.first + plain + 1, near.second + negated + 1});
    near = {std::min(near.first, negated + 1), std::min(near.second, plain + 1)};
  }
  return near;
}

// The fewest steps through the tree from a -bot to a bot, a number past any tree when there is none.
// Each -bot leaves only next to a bot, so results where one stands nearer are weighed first.
std::size_t bot_distance(const Structure& s) {
  std::size_t best = SIZE_MAX / 4;
  nearest_bots(s, best);
  return best;
}

// The dialogue's own choices, for a structure that typed nesting or -bot keeps out of canonical form.
// Each canonical structure without -bot that a choice reaches is the prover's to decide, and each
// other one is searched the same way; the choices of one structure are weighed in rounds of growing
// allowances, so that no long refutation holds up a short proof beside it. Only what is decided is
// remembered, by sorted form, and forgotten once it takes about `memory` bytes, to be found again
// when met: a long search of a structure the prover cannot take over (one with -bot) does not take
// the machine's memory.
class Searcher {
 public:
  explicit Searcher(Sequent_prover& prover, std::size_t memory = Sequent_prover::default_memory)
      : m_prover(prover), m_memory(memory) {}

  // Whether some sequence of choices takes s to the unit, remembered by sorted form. A times at the
  // root is decided element by element when no rule will reshape it: no rule moves anything between
  // the elements of a canonical times.
  bool derivable(const Structure& s) {
    if (s.is_atom_named("1")) return true;
    if (is_canonical(s) && !has_negated_bot(s)) return prover_derivable(s);
    m_prover.check_time();  // each structure is walked whole, more than once, below
    if (m_entry_bytes == 0) m_entry_bytes = 128 + 32 * s.size();  // the first structure asked about is the largest
    Structure key = sort_structure(s);  // the rules do not care for the order of a list
    if (auto known = m_known.find(key); known != m_known.end()) return known->second;
    if (m_open.count(key)) return false;
    bool found = false;
    if (!partners_reachable(s, [&] { m_prover.check_time(); }) || refuted_with_ones(s)) {
      // refuted by counting, or with a 1 for each -bot
    } else if (s.kind() == Kind::Times && s.elements().size() >= 2 && is_canonical(s)) {
      found = std::all_of(s.elements().begin(), s.elements().end(), [&](const Structure& e) {
        return balanced(e) && twice_measure(e) == 2 && derivable(e);
      });
    } else {
      struct Open {  // on the current path while its choices are weighed, however that ends
        std::unordered_set<Structure, Types::Structure_hash>& open;
        const Structure& key;
        ~Open() { open.erase(key); }
      } on_path{m_open, key};
      m_open.insert(key);
      std::optional<Move> move = first_derivable(s);
      found = move.has_value();
      if (move) m_moves.insert_or_assign(s, std::move(*move));
    }
    if ((m_known.size() + m_moves.size()) * m_entry_bytes > m_memory) m_known.clear(), m_moves.clear();
    m_known.emplace(key, found);
    return found;
  }

  // The moves of a derivable structure, up to the first canonical structure without -bot. Each step
  // is the move found for that very structure, in the order of its lists, numbered in its own
  // listing; a structure met only in another order (what is remembered is by sorted form, and u1
  // and u2 leave lists unsorted), or whose move was forgotten, is weighed again in its own listing,
  // the verdicts on its choices mostly known by then.
  std::vector<Move> derivation(Structure s) {
    std::vector<Move> moves;
    while (!s.is_atom_named("1") && !(is_canonical(s) && !has_negated_bot(s))) {
      auto found = m_moves.find(s);
      std::optional<Move> next = found != m_moves.end() ? std::optional<Move>(found->second) : first_derivable(s);
      if (!next) internal_error(13);  // s was found derivable, so one of its choices is
      moves.push_back(*next);
      s = next->result;
    }
    return moves;
  }

 private:
  // Whether the prover refutes s with a 1 for each -bot, within a few steps: so it refutes s.
  bool refuted_with_ones(const Structure& s) {
    if (!has_negated_bot(s)) return false;
    std::size_t steps = std::min(relaxed_steps, remaining());
    bool refuted = m_prover.derivable_within(canonical_form(with_ones_for_negated_bots(s)), steps) == false;
    check_allowance();
    return refuted;
  }

  // Allowances, as the prover's: the work of weighing a choice within one, nested, ends at the
  // innermost end. Work is the prover's steps and the choices listed and made.
  std::size_t work() const { return m_prover.steps() + m_weighed; }
  void check_allowance() const { m_allowances.check(work()); }
  std::size_t remaining() const { return m_allowances.remaining(work()); }
  // Whether s is derivable, nothing when that takes more work than `steps`.
  std::optional<bool> derivable_within(const Structure& s, std::size_t steps) {
    return m_allowances.within(work(), steps, [&] { return derivable(s); });
  }
  // The prover's verdict on a canonical structure without -bot, within what is left of the allowances.
  bool prover_derivable(const Structure& s) {
    if (m_allowances.depth() == 0) return m_prover.derivable(s);
    std::optional<bool> verdict = m_prover.derivable_within(s, remaining());
    check_allowance();  // the outermost allowance spent ends here
    if (!verdict) throw Allowances::Spent{m_allowances.depth() - 1};
    return *verdict;
  }
  static constexpr std::size_t relaxed_steps = 4096;

  struct Option {  // a choice listed, its result made again when it is weighed
    const Rule* rule;
    Instance instance;
    std::size_t number, offered;
    std::size_t distance = 0;  // between a -bot of its result and the nearest bot, in steps of the tree
  };


  // A choice whose result is derivable, the units rules first, then ai pairing the atoms whose name
  // occurs just twice in the whole structure (the pairing every proof must make), then the rest;
  // those whose result the prover decides (canonical, without -bot) before those whose result is
  // searched the same way. Each is weighed in rounds of growing allowances, so that no long
  // refutation holds up a short derivation beside it, nor a wide search below one choice all those
  // after it. No more than one result is held at a time: on a big structure the listing's results
  // together would take far more memory than their instances.
  std::optional<Move> first_derivable(const Structure& s) {
    std::vector<Option> options, searched;  // those whose result the prover decides, the others
    for (const Rule* rule : {&u1_rule, &u2_rule, &ai_rule, &dlis_rule}) {
      std::vector<Instance> offered = offered_instances(*rule, s, [&] { m_prover.check_time(); });
      m_weighed += offered.size();
      for (std::size_t i : trial_order(*rule, offered, s)) {
        m_prover.check_time();  // each result is walked whole
        ++m_weighed;
        check_allowance();
        Structure result = apply(*rule, offered[i], s);
        Option o{rule, std::move(offered[i]), i + 1, offered.size()};
        if (is_canonical(result) && !has_negated_bot(result)) {
          options.push_back(std::move(o));
        } else {
          o.distance = bot_distance(result);
          searched.push_back(std::move(o));
        }
      }
    }
    std::size_t canonical = options.size();  // the first options
    std::stable_sort(searched.begin(), searched.end(), [](const Option& a, const Option& b) { return a.distance < b.distance; });
    std::move(searched.begin(), searched.end(), std::back_inserter(options));
    auto move = [&](const Option& o) {
      m_prover.check_time();
      ++m_weighed;
      return Move{menu_number(*o.rule), o.number, o.offered, apply(*o.rule, o.instance, s)};
    };
    std::vector<bool> settled(options.size(), false);
    for (std::size_t round = 0;; ++round) {
      bool open = false;
      std::size_t steps = std::size_t{4096} << (2 * std::min<std::size_t>(round, 24));
      for (std::size_t i = 0; i < options.size(); ++i) {
        if (settled[i]) continue;
        Move m = move(options[i]);
        std::optional<bool> verdict;
        if (i < canonical) {
          verdict = m_prover.derivable_within(m.result, std::min(steps, remaining()));
          check_allowance();
        } else {
          verdict = derivable_within(m.result, steps);
        }
        if (verdict == true) return m;
        settled[i] = verdict.has_value();
        open = open || !verdict;
      }
      if (!open) return std::nullopt;
    }
  }

  static std::vector<std::size_t> trial_order(const Rule& rule, const std::vector<Instance>& offered, const Structure& s) {
    std::vector<std::size_t> order(offered.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (&rule != &ai_rule) return order;
    Atom_counts counts;
    count_atoms(s, counts);
    auto forced = [&](std::size_t i) {
      const Structure& atom = offered[i].first.structure;
      auto found = counts.find(atom.name());
      return found != counts.end() && found->second.first + found->second.second == 2;
    };
    std::stable_partition(order.begin(), order.end(), forced);
    return order;
  }

  Sequent_prover& m_prover;
  std::size_t m_memory;
  std::size_t m_entry_bytes = 0;  // about, per verdict remembered: its key, most nodes of them its own
  std::size_t m_weighed = 0;        // choices listed and made: with the prover's steps, the work done
  Allowances m_allowances;          // of the choices being weighed
  std::unordered_map<Structure, bool, Types::Structure_hash> m_known;  // by sorted form: whether derivable
  std::unordered_set<Structure, Types::Structure_hash> m_open;  // sorted forms on the current path
  // Per structure found derivable by weighing its choices, as it stood (equal only in the same order):
  // the move found, numbered in its listing.
  std::unordered_map<Structure, Move, Types::Structure_hash> m_moves;
};

// The moves from a derivable canonical structure without -bot: read off the proof; where the proof
// cannot be followed, on from there by the choices the prover finds derivable.
std::vector<Move> canonical_derivation(Sequent_prover& prover, const Structure& s, bool numbered) {
  Planner planner(prover, s, numbered);
  try {
    planner.run();
    return planner.moves();
  } catch (const Plan_stuck&) {
  }
  std::vector<Move> moves = planner.moves();
  Structure at = planner.current();
  while (!at.is_atom_named("1")) {
    std::optional<Move> next;
    for (const Rule* rule : {&u1_rule, &u2_rule, &ai_rule, &dlis_rule}) {
      std::vector<Instance> offered = offered_instances(*rule, at, [&] { prover.check_time(); });
      for (std::size_t i = 0; i < offered.size() && !next; ++i) {
        prover.check_time();
        Move m{menu_number(*rule), i + 1, offered.size(), apply(*rule, offered[i], at)};
        if (prover.derivable(m.result)) next = std::move(m);
      }
      if (next) break;
    }
    if (!next) throw Plan_stuck{};  // cannot happen: a derivable structure has a derivable choice
    moves.push_back(*next);
    at = next->result;
  }
  return moves;
}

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

namespace {

// What a search builds: the prover's verdicts and the ways through the dialogue's choices.
struct Scratch {
  Scratch(std::chrono::steady_clock::time_point deadline, std::size_t memory) : prover(deadline, true, memory) {}
  Sequent_prover prover;
  std::optional<Searcher> searcher;
};

Search_result search_in(Scratch& scratch, const Structure& typed, bool with_moves, bool numbered, Lane lane,
                        std::size_t memory) {
  Sequent_prover& prover = scratch.prover;
  prover.enter(std::move(lane));
  auto claim = [&] {  // the verdict is this lane's to give, or another lane has given it
    if (!prover.claim()) throw Out_of_time{};
  };
  auto refuted = [&] {
    claim();
    return Search_result{Verdict::Not_derivable, {}};
  };
  try {
    bool provable_form = !has_negated_bot(typed);
    if (provable_form && is_canonical(typed)) {
      if (!prover.derivable(typed)) return refuted();
      claim();
      if (!with_moves) return {Verdict::Derivable, {}};
      return {Verdict::Derivable, canonical_derivation(prover, typed, numbered)};
    }
    // Each rule is sound in MLL with units, and MLL proves the flat form whenever it proves the
    // structure: a flat form the prover refutes refutes the structure typed.
    if (provable_form && !prover.derivable(canonical_form(typed))) return refuted();
    Searcher& searcher = scratch.searcher.emplace(prover, memory);
    if (!searcher.derivable(typed)) return refuted();
    claim();
    if (!with_moves) return {Verdict::Derivable, {}};
    std::vector<Move> moves = searcher.derivation(typed);
    Structure reached = moves.empty() ? typed : moves.back().result;
    if (!reached.is_atom_named("1")) {
      std::vector<Move> rest = canonical_derivation(prover, reached, numbered);
      moves.insert(moves.end(), rest.begin(), rest.end());
    }
    return {Verdict::Derivable, moves};
  } catch (const Out_of_time&) {
    return {Verdict::Unknown, {}};
  } catch (const Out_of_memory&) {
    return {Verdict::Unknown, {}};
  }
}

Search_result search(const Structure& typed, std::chrono::steady_clock::time_point deadline, bool with_moves, bool numbered,
                     Lane lane, std::size_t memory) {
  if (typed.is_atom_named("1")) return {Verdict::Derivable, {Move{backtrack_choice, 0, 0, typed}}};
  if (!balanced(typed) || twice_measure(typed) != 2) return {Verdict::Not_derivable, {}};
  auto scratch = std::make_shared<Scratch>(deadline, memory);
  Search_result result = search_in(*scratch, typed, with_moves, numbered, std::move(lane), memory);
  result.scratch = std::move(scratch);
  return result;
}

}  // namespace

Search_result search(const Structure& typed, std::chrono::steady_clock::time_point deadline, bool numbered, Lane lane,
                     std::size_t memory) {
  return search(typed, deadline, true, numbered, std::move(lane), memory);
}

Search_result verdict_of(const Structure& typed, std::chrono::steady_clock::time_point deadline, Lane lane) {
  return search(typed, deadline, false, false, std::move(lane), Sequent_prover::default_memory);
}

}  // namespace Prove
