#include "search/plan.h"
#include "search/plan_order.h"

#include <algorithm>

#include "rules/atoms.h"
#include "rules/canonical.h"
#include "rules/menu.h"
#include "rules/numbering.h"

namespace Prove {

using Types::Kind;

namespace {

bool find_path(const Structure& s, const Structure& node, Path& path) {
  const auto& list = s.elements();
  for (std::size_t i = 0; i < list.size(); ++i) {
    path.push_back(static_cast<std::int64_t>(i) + 1);
    if (list[i].same_node(node) || find_path(list[i], node, path)) return true;
    path.pop_back();
  }
  return false;
}

Structure first_atom(const Structure& s) { return s.is_atom() ? s : first_atom(s.elements().front()); }

// What a formula puts into a sequent: a par its elements, anything else itself.
std::vector<Structure> content(const Structure& s) {
  return s.kind() == Kind::Par ? s.elements() : std::vector<Structure>{s};
}

}  // namespace

Planner::Planner(Sequent_prover& prover, const Structure& start, Want want)
    : m_prover(prover), m_current(fresh_atoms(start)), m_want(want) {}

void Planner::run() {
  // Every unit that a list of the other kind holds goes first: the prover's formulas do without them.
  // No rule makes a bot, so without one u1 is not looked for again at each step.
  bool has_bot = false;
  for_each_atom(m_current, [&](const Structure& a) { has_bot = has_bot || is_bot(a); });
  for (;;) {
    const Rule* rule = &u1_rule;
    std::optional<Instance> found = has_bot ? first_instance(u1_rule, m_current) : std::nullopt;
    if (!found) rule = &u2_rule, found = first_instance(u2_rule, m_current);
    if (!found) break;
    take(*rule, *found);
  }
  prove(content(m_current));
  if (!is_one(m_current)) throw Plan_stuck{};
}

void Planner::take(const Rule& rule, const Instance& instance) {
  m_prover.check_time();
  // Only an instance the rule offers is applied: its result is listed.
  if (!offers(rule, instance, m_current)) throw Plan_stuck{};
  Move move{menu_number(rule), 0, 0, apply(rule, instance, m_current)};
  if (wants_numbers(m_want)) {  // its place in the listing, told from the instances
    std::size_t weighed = 0;  // an instance weighed costs far less than a look at the clock
    Listed_place place = listed_place(rule, instance, m_current, [&] {
      if (++weighed % m_prover.options().steps_per_time_check == 0) m_prover.check_time();
    });
    if (place.number == 0) throw Plan_stuck{};
    move.number = place.number;
    move.offered = place.offered;
  }
  m_current = move.result;
  m_moves.push_back(std::move(move));
}

Structure Planner::prove(const std::vector<Structure>& nodes) {
  if (nodes.size() == 1 && is_one(nodes[0])) return nodes[0];
  if (nodes.size() == 2 && nodes[0].is_atom() && nodes[1].is_atom()) return link(nodes[0], nodes[1]);
  std::vector<Sequent_prover::Id> ids;
  for (const Structure& n : nodes) ids.push_back(m_prover.formula(n));
  Sequent_prover::Sequent sequent = m_prover.sequent(ids);
  std::vector<Structure> x;                   // the focus's elements
  std::vector<std::vector<Structure>> takes;  // what each takes
  std::vector<std::vector<Structure>> order;  // per element: the order its formulas move in
  std::size_t k = 0, outside = 0;             // the side that stays where it is
  auto is_bot = [&](std::size_t j) { return Types::is_bot(x[j]); };
  // The split's focus, elements and takes as nodes (equal formulas are interchangeable); false when
  // more than one side cannot take its formulas in.
  auto read = [&](const Sequent_prover::Split& split) {
    if (split.focus == Sequent_prover::no_formula) throw Plan_stuck{};
    Nodes_by_formula rest, unmatched;
    Structure focus;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (ids[i] == split.focus && !focus.is_compound())
        focus = nodes[i];
      else
        rest.add(ids[i], nodes[i]);
    }
    for (const Structure& e : focus.elements()) unmatched.add(m_prover.formula(e), e);
    const std::vector<Sequent_prover::Id>& element_ids = m_prover.elements_of(split.focus);
    k = element_ids.size();
    x.assign(k, Structure{});
    takes.assign(k, {});
    for (std::size_t j = 0; j < k; ++j) {
      x[j] = unmatched.take(element_ids[j]);
      for (Sequent_prover::Id f : split.takes[j]) takes[j].push_back(rest.take(f));
    }
    if (!rest.empty() || !unmatched.empty()) throw Plan_stuck{};
    // One side stays where it is: one whose formulas cannot all be moved, else one next to a bot,
    // which nothing is moved next to, else the largest.
    order.assign(k, {});
    outside = k;
    for (std::size_t j = 0; j < k; ++j) {
      if (is_bot(j)) continue;
      std::vector<Structure> movers = takes[j];
      order[j] = interacting_order(x[j], movers, m_prover);
      if (movers.empty()) continue;
      if (outside != k) return false;
      outside = j;
    }
    for (std::size_t j = 0; j < k && outside == k; ++j)
      if (is_bot(j)) outside = j;
    if (outside == k)
      for (std::size_t j = 0; j < k; ++j)
        if (outside == k || takes[j].size() > takes[outside].size()) outside = j;
    return true;
  };
  // The proof found may split where the dialogue cannot follow: then a split it can follow is looked for.
  if (!read(m_prover.split(sequent)) && !read(m_prover.followable_split(sequent))) throw Plan_stuck{};

  for (std::size_t j = 0; j < k; ++j) {
    if (j == outside) continue;
    if (is_bot(j)) {
      // Its formulas are proved where they stand, and the 1 they leave goes next to the bot.
      Structure one = prove(takes[j]);
      move(one, x[j]);
      remove_unit(u2_rule, link(one, x[j]));
      continue;
    }
    std::vector<Structure> side = content(x[j]);
    Structure anchor = first_atom(x[j]);
    for (const Structure& r : order[j]) move(r, anchor);
    side.insert(side.end(), takes[j].begin(), takes[j].end());
    remove_unit(u2_rule, prove(side));
  }
  // The focus has given way to its last element.
  if (is_bot(outside)) {
    remove_unit(u1_rule, x[outside]);
    return prove(takes[outside]);
  }
  std::vector<Structure> side = content(x[outside]);
  side.insert(side.end(), takes[outside].begin(), takes[outside].end());
  return prove(side);
}

// Atoms keep their nodes through every rewrite; a compound may be rebuilt when the list around it
// is, so it is found as the one subtree equal to it on the way to its first atom.
Path Planner::path_of(const Structure& node) const {
  Path path;
  if (find_path(m_current, node, path)) return path;
  if (node.is_atom() || !find_path(m_current, first_atom(node), path)) throw Plan_stuck{};
  Structure sorted = sort_structure(node);
  for (Path prefix = path; !prefix.empty(); prefix.pop_back())
    if (sort_structure(at(prefix)) == sorted) return prefix;
  throw Plan_stuck{};
}

Structure Planner::at(const Path& path) const { return element_at(m_current, path, path.size()); }

Structure Planner::link(Structure x, Structure y) {
  Path px = path_of(x), py = path_of(y);
  if (py < px) std::swap(px, py), std::swap(x, y);
  std::vector<Structure> before;
  for_each_atom(m_current, [&](const Structure& a) {
    if (is_one(a)) before.push_back(a);
  });
  take(ai_rule, Instance{{px, x}, {py, y}});
  Structure made;
  for_each_atom(m_current, [&](const Structure& a) {
    if (is_one(a) && std::none_of(before.begin(), before.end(), [&](const Structure& b) { return b.same_node(a); }))
      made = a;
  });
  return made;
}

void Planner::move(const Structure& r, const Structure& anchor) {
  Path pr = path_of(r), pa = path_of(anchor);
  std::size_t depth = pr.size() - 1;  // r's list holds the times
  if (pa.size() < depth + 2 || !std::equal(pr.begin(), pr.begin() + static_cast<long>(depth), pa.begin())) throw Plan_stuck{};
  Path px(pa.begin(), pa.begin() + static_cast<long>(depth) + 2);
  take(dlis_rule, Instance{{pr, at(pr)}, {px, at(px)}});
}

void Planner::remove_unit(const Rule& rule, const Structure& unit) {
  take(rule, Instance{{path_of(unit), unit}, empty_position()});
}

}  // namespace Prove
