#include "search/choice_search.h"

#include <algorithm>
#include <iterator>

#include "rules/atoms.h"
#include "rules/canonical.h"
#include "rules/choices.h"
#include "rules/internal_error.h"
#include "rules/menu.h"
#include "search/negated_bots.h"
#include "search/pairing.h"
#include "search/plan.h"
#include "search/reachability.h"

namespace Prove {

using Types::Kind;

namespace {

// The first of `count` tries to succeed, each weighed in rounds of growing allowances (the options'
// round_ rows), so that no long refutation holds up a short success beside it; nothing when every
// one fails. `attempt(i, steps)`: try i's verdict, Unknown when that takes more than `steps`.
template <class Attempt>
std::optional<std::size_t> first_in_rounds(const Options& options, std::size_t count, Attempt&& attempt) {
  std::vector<bool> settled(count, false);
  for (std::size_t round = 0;; ++round) {
    bool open = false;
    std::size_t growth = options.round_growth_bits * std::min(round, options.last_growing_round);
    std::size_t steps = options.round_steps << growth;
    for (std::size_t i = 0; i < count; ++i) {
      if (settled[i]) continue;
      Verdict verdict = attempt(i, steps);
      if (verdict == Verdict::Derivable) return i;
      settled[i] = verdict != Verdict::Unknown;
      open = open || !settled[i];
    }
    if (!open) return std::nullopt;
  }
}

}  // namespace

Verdict Choice_search::derivable(const Structure& s) {
  if (is_one(s)) return Verdict::Derivable;
  if (is_canonical(s) && !has_negated_bot(s)) return m_prover.derivable(s);
  m_prover.check_time();  // each structure is walked whole, more than once, below
  if (m_entry_bytes == 0)  // the first structure asked about is the largest
    m_entry_bytes = m_options.choice_entry_bytes + m_options.choice_node_bytes * s.size();
  Structure key = sort_structure(s);  // the rules do not care for the order of a list
  if (auto known = m_known.find(key); known != m_known.end()) return known->second;
  if (m_open.count(key)) return Verdict::Not_derivable;  // on the current path: a way round, which derives nothing
  Verdict found = Verdict::Not_derivable;
  std::optional<Move> unit = has_negated_bot(s) ? std::nullopt : neutral_unit(s);
  if (unit) {
    found = m_prover.derivable(unit->result);
    if (found == Verdict::Derivable) m_moves.insert_or_assign(s, std::move(*unit));
  } else if (!partners_reachable(s, [&] { m_prover.check_time(); }) || refuted_with_ones(s)) {
    // refuted by counting, or with a 1 for each -bot
  } else if (Verdict paired = by_pairings(s); paired != Verdict::Unknown) {
    found = paired;
  } else if (s.kind() == Kind::Times && s.elements().size() >= 2 && is_canonical(s)) {
    bool each = std::all_of(s.elements().begin(), s.elements().end(), [&](const Structure& e) {
      return has_unit_invariants(e) && derivable(e) == Verdict::Derivable;
    });
    found = each ? Verdict::Derivable : Verdict::Not_derivable;
  } else {
    struct Open {  // on the current path while its choices are weighed, however that ends
      std::unordered_set<Structure, Types::Structure_hash>& open;
      const Structure& key;
      ~Open() { open.erase(key); }
    } on_path{m_open, key};
    m_open.insert(key);
    std::optional<Move> move = first_derivable(s);
    found = move ? Verdict::Derivable : Verdict::Not_derivable;
    if (move) m_moves.insert_or_assign(s, std::move(*move));
  }
  if ((m_known.size() + m_moves.size() + m_paired.size()) * m_entry_bytes > m_options.memory)
    m_known.clear(), m_moves.clear(), m_paired.clear();
  m_known.emplace(key, found);
  return found;
}

std::vector<Move> Choice_search::derivation(Structure s) {
  std::vector<Move> moves;
  while (!is_one(s) && !(is_canonical(s) && !has_negated_bot(s))) {
    if (auto paired = m_paired.find(s); paired != m_paired.end()) {
      moves.insert(moves.end(), paired->second.begin(), paired->second.end());
      s = moves.back().result;
      continue;
    }
    auto found = m_moves.find(s);
    std::optional<Move> next = found != m_moves.end() ? std::optional<Move>(found->second) : first_derivable(s);
    if (!next) internal_error(13);  // s was found derivable, so one of its choices is
    moves.push_back(*next);
    s = next->result;
  }
  return moves;
}

// Every rule flattens what it gives, so a structure's typed nesting matters for its first choice
// alone. Removing a unit from a list it is the unit of leaves a structure that MLL holds equal to
// it: where that is canonical and without -bot, the prover's verdict on it is the structure's, and
// no other choice need be weighed.
std::optional<Move> Choice_search::neutral_unit(const Structure& s) {
  for (const Rule* rule : {&u1_rule, &u2_rule}) {
    std::vector<Instance> offered;
    if (wants_numbers(m_want)) {
      offered = offered_instances(*rule, s, [&] { m_prover.check_time(); });
    } else if (std::optional<Instance> first = first_instance(*rule, s)) {  // it will do
      offered.push_back(std::move(*first));
    }
    weigh(offered.size());
    if (offered.empty()) continue;
    Structure result = apply(*rule, offered.front(), s);
    if (is_canonical(result)) return Move{menu_number(*rule), 1, offered.size(), std::move(result)};
  }
  return std::nullopt;
}

Verdict Choice_search::by_pairings(const Structure& s) {
  if (!is_canonical(s) || !has_negated_bot(s)) return Verdict::Unknown;
  Bot_pairings pairings(s, m_options.most_bot_pairings);
  if (pairings.size() == 0) return Verdict::Unknown;
  bool unfollowed = false;  // a pairing proved whose proof the dialogue's choices do not follow
  std::optional<std::size_t> proved = first_in_rounds(m_options, pairings.size(), [&](std::size_t i, std::size_t steps) {
    m_prover.check_time();  // each pairing is made whole
    Structure renamed = pairings.renamed(i);
    Verdict verdict = m_prover.derivable_within(renamed, steps);
    if (verdict != Verdict::Derivable) return verdict;
    std::optional<std::vector<Move>> moves = follow_pairing(s, renamed);
    if (!moves) {
      unfollowed = true;
      return Verdict::Not_derivable;  // settled for the rounds: this pairing gives no derivation to follow
    }
    m_paired.insert_or_assign(s, std::move(*moves));
    return verdict;
  });
  if (proved) return Verdict::Derivable;
  if (unfollowed) return Verdict::Unknown;  // the choices are searched
  return Verdict::Not_derivable;
}

std::optional<std::vector<Move>> Choice_search::follow_pairing(const Structure& s, const Structure& renamed) {
  std::vector<Move> moves;
  Structure at = s;
  for (const Move& m : canonical_derivation(m_prover, renamed, Want::Moves)) {
    if (!has_negated_bot(at)) break;  // the rest is the prover's, under the structure's own names
    const Rule& rule = *menu[m.menu_choice].rule;
    Structure wanted = sort_structure(Bot_pairings::named_back(m.result));
    std::vector<Instance> listed = offered_instances(rule, at, [&] { m_prover.check_time(); });
    std::optional<Move> same;  // the results made one at a time, up to the one wanted
    for (std::size_t i = 0; i < listed.size() && !same; ++i) {
      m_prover.check_time();
      Structure result = apply(rule, listed[i], at);
      if (sort_structure(result) == wanted) same = Move{m.menu_choice, i + 1, listed.size(), std::move(result)};
    }
    if (!same) return std::nullopt;
    at = same->result;
    moves.push_back(std::move(*same));
  }
  return moves;
}

bool Choice_search::refuted_with_ones(const Structure& s) {
  if (!has_negated_bot(s)) return false;
  return m_prover.derivable_within(flat_form(with_ones_for_negated_bots(s)), m_options.relaxed_steps) ==
         Verdict::Not_derivable;
}

// A choice whose result is derivable, the units rules first, then ai pairing the atoms whose name
// occurs just twice in the whole structure (the pairing every proof must make), then the rest;
// those whose result the prover decides (canonical, without -bot) before those whose result is
// searched the same way. Each is weighed in rounds of growing allowances, so that no long
// refutation holds up a short derivation beside it, nor a wide search below one choice all those
// after it. No more than one result is held at a time: on a big structure the listing's results
// together would take far more memory than their instances.
std::optional<Move> Choice_search::first_derivable(const Structure& s) {
  std::vector<Option> options, searched;  // those whose result the prover decides, the others
  for (const Rule* rule : {&u1_rule, &u2_rule, &ai_rule, &dlis_rule}) {
    std::vector<Instance> offered = offered_instances(*rule, s, [&] { m_prover.check_time(); });
    weigh(offered.size());
    for (std::size_t i : trial_order(*rule, offered, s)) {
      m_prover.check_time();  // each result is walked whole
      weigh(1);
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
    weigh(1);
    return Move{menu_number(*o.rule), o.number, o.offered, apply(*o.rule, o.instance, s)};
  };
  std::optional<Move> found;
  first_in_rounds(m_options, options.size(), [&](std::size_t i, std::size_t steps) {
    Move m = move(options[i]);
    Verdict verdict = i < canonical ? m_prover.derivable_within(m.result, steps) : derivable_within(m.result, steps);
    if (verdict == Verdict::Derivable) found = std::move(m);
    return verdict;
  });
  return found;
}

std::vector<std::size_t> Choice_search::trial_order(const Rule& rule, const std::vector<Instance>& offered, const Structure& s) {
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

}  // namespace Prove
