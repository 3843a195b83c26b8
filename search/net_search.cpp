/*
 * Backtracking search for a proof net. find() rewinds the structure and calls search(), which
 * contracts it, gives up a branch that fails, and otherwise has choose() pick an atom whose
 * partners are tried in turn, each by a search() one depth further. Once no atom is open, jump()
 * places the bots the same way and records the net. When learning, links go through learn_each()
 * instead of try_each(), and a failed branch leaves its explanation in m_conflict for the depth
 * above. Siblings share one structure, so a failed choice is undone to its trail mark before the
 * next.
 */
#include "search/net_search.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace Prove {

Net_search::Net_search(const std::vector<Node>& nodes, std::size_t roots, bool two_cycles, bool switching_cycles,
                       bool learning, std::size_t most_links, std::size_t replay_steps)
    : m_structure(structure_of(nodes, roots, two_cycles, switching_cycles)), m_learning(learning),
      m_most_links(most_links), m_replay_steps(replay_steps), m_nodes(nodes.size()) {
  m_structure.record_to(&m_trail);
  if (!m_learning) return;
  // Copied before any choice is made and then given its own trail, so undoing that to 0 restores
  // the structure as built and leaves the search's own alone.
  m_replay.emplace(m_structure);
  m_replay->record_to(&m_replay_trail);
  m_of_atom.resize(m_structure.atom_count());
  m_watched.resize(m_structure.atom_count());
}

// The names numbered in the order they first occur.
Proof_structure Net_search::structure_of(const std::vector<Node>& nodes, std::size_t roots, bool two_cycles, bool switching_cycles) {
  std::unordered_map<std::uint32_t, std::uint32_t> local;
  std::vector<std::uint32_t> name_of(nodes.size(), 0);
  // The size is read before the insertion, so a new name gets the next free number and a known one
  // keeps its own: 7, 3, 7 become 0, 1, 0.
  for (std::size_t x = 0; x < nodes.size(); ++x)
    if (nodes[x].kind == Tag::Literal)
      name_of[x] = local.try_emplace(nodes[x].name, static_cast<std::uint32_t>(local.size())).first->second;
  std::vector<std::uint32_t> root_nodes(roots);
  for (std::uint32_t r = 0; r < roots; ++r) root_nodes[r] = r;
  auto shape = [&](std::uint32_t x) {
    return Proof_structure::Shape{nodes[x].kind, nodes[x].negated, name_of[x], nodes[x].children};
  };
  return Proof_structure(root_nodes, local.size(), nodes.size(), shape,
                         {.two_cycles = two_cycles,
                          .contraction = Proof_structure::Contraction::Every_name,
                          .breadth_first = true,
                          .switching_cycles = switching_cycles});
}

std::size_t Net_search::pairs() const {
  std::size_t sum = 0;
  for (const Proof_structure::Name& n : m_structure.names()) sum += std::size_t{n.negated - n.first} * (n.end - n.negated);
  return sum;
}

bool Net_search::tick() {
  // fails() adds to m_steps as well, so explanations use up the same allowance; an excess there
  // shows at the next tick.
  if (++m_steps > m_end) return false;
  return std::chrono::steady_clock::now() <= m_deadline;  // a step can be long: look every time
}

// Callers hold the returned reference while deeper calls append lists, which a deque allows and a
// vector would not.
Net_search::Choices& Net_search::choices(std::size_t depth) {
  while (m_choices.size() <= depth) m_choices.emplace_back();
  m_choices[depth].clear();
  return m_choices[depth];
}

Verdict Net_search::search(std::size_t depth) {
  if (!tick()) return Verdict::Unknown;
  if (!m_structure.contract() || !m_structure.connectable() || (m_learning && is_violated(m_structure))) {
    // The depth before passed these same tests, so the choices without the latest are known not to
    // fail. Under jump() nothing is explained, since clauses hold links only.
    if (m_learning && !m_jumping) m_conflict = explain(depth, no_link, true), learn(m_conflict, no_link);
    return Verdict::Not_derivable;
  }
  if (m_structure.open_atoms() == 0) {
    if (!m_learning || m_jumping) return jump(depth);
    m_jumping = true;
    Verdict outcome = jump(depth);
    m_jumping = false;
    m_conflict.clear();  // every link chosen counts
    // Blaming all depths includes the latest, so learn_each() goes on to its next partner instead
    // of passing the failure up.
    for (std::uint32_t d = 0; d < depth; ++d) m_conflict.push_back(d);
    return outcome;
  }
  std::uint32_t best = choose();
  if (m_learning) return learn_each(best, depth);
  // Deeper calls to choose() overwrite m_candidates, hence the copy into this depth's own list.
  Choices& order = choices(depth);
  for (std::uint32_t b : m_candidates) order.push_back({m_noise.draw(), b});
  return try_each(order, depth, true, best);
}

Verdict Net_search::jump(std::size_t depth) {
  std::uint32_t bot = m_structure.open_bot();
  if (bot == Proof_structure::none) {
    if (!m_structure.is_one_part()) return Verdict::Not_derivable;
    m_found.assign(m_nodes, Proof_structure::none);
    for (std::uint32_t a = 0; a < m_structure.atom_count(); ++a)
      m_found[m_structure.occurrence(a)] = m_structure.occurrence(m_structure.partner(a));
    return Verdict::Derivable;
  }
  // The bot jumps to some other part.
  std::uint32_t own = m_structure.bot_part(bot);
  Choices& targets = choices(depth);
  // The node that is its own part stands for the whole part, so each other part is offered once.
  for (std::uint32_t x = 0; x < m_structure.size(); ++x)
    if (m_structure.part(x) == x && x != own) targets.push_back({m_noise.draw(), x});
  return try_each(targets, depth, false, bot);
}

Verdict Net_search::try_each(Choices& choices, std::size_t depth, bool link, std::uint32_t from) {
  std::sort(choices.begin(), choices.end());
  for (const auto& [key, to] : choices) {
    std::size_t mark = m_trail.mark();
    bool made = link ? m_structure.link_atoms(from, to) : (m_structure.jump(from, to), true);
    Verdict outcome = made ? search(depth + 1) : Verdict::Not_derivable;
    // Derivable and Unknown both end the whole search, so nothing is undone here; find() rewinds
    // before the next one.
    if (outcome != Verdict::Not_derivable) return outcome;
    m_trail.undo(mark);
  }
  return Verdict::Not_derivable;
}

// The partners tried in the seed's order, each failure's explanation without this depth joining the
// union, and any that holds none of this depth's link passed straight up. The partners not tried were
// ruled out: each is explained as a failure of the link with the union so far, or anew.
Verdict Net_search::learn_each(std::uint32_t atom, std::size_t depth) {
  Choices& order = choices(depth);
  for (std::uint32_t b : m_candidates)
    if (!is_ruled_out(atom, b)) order.push_back({m_noise.draw(), b});
  std::sort(order.begin(), order.end());
  while (m_unions.size() <= depth) m_unions.emplace_back();
  m_made.resize(depth + 1);
  m_unions[depth].clear();
  for (const auto& [key, b] : order) {
    std::size_t mark = m_trail.mark();
    // explain() looks links up by depth, so the entry must be set before anything below can fail.
    m_made[depth] = link_of(atom, b);
    Verdict outcome = Verdict::Not_derivable;
    if (m_structure.link_atoms(atom, b))
      outcome = search(depth + 1);
    else
      m_conflict = explain(depth + 1, no_link, true), learn(m_conflict, no_link);
    if (outcome != Verdict::Not_derivable) return outcome;
    m_trail.undo(mark);
    // Without this depth in the conflict, another partner here would fail for the same reason. A
    // conflict {0, 2} met at depth 5 thus passes up through 4 and 3, and depth 2 tries its next
    // partner.
    if (!std::binary_search(m_conflict.begin(), m_conflict.end(), static_cast<std::uint32_t>(depth))) return outcome;
    join(m_unions[depth], m_conflict.begin(), m_conflict.end() - 1);  // this depth's own link left out
  }
  const std::vector<Proof_structure::Name>& names = m_structure.names();  // each name's atoms follow the last's
  auto name = std::partition_point(names.begin(), names.end(), [&](const Proof_structure::Name& n) { return n.end <= atom; });
  bool negated = atom >= name->negated;
  // Covers the atoms of the other sign: with first 4, negated 6 and end 9, atom 5 looks at 6 to 8
  // and atom 7 at 4 and 5. Those that choose() left out, as linked or in the same part, need a
  // reason in the union too.
  for (std::uint32_t b = negated ? name->first : name->negated; b < (negated ? name->negated : name->end); ++b) {
    if (std::any_of(order.begin(), order.end(), [&](const auto& c) { return c.second == b; })) continue;
    if (fails(m_unions[depth], link_of(atom, b))) continue;
    Depths alone = explain(depth, link_of(atom, b), false);
    learn(alone, link_of(atom, b));
    join(m_unions[depth], alone.begin(), alone.end());
  }
  // The union holds only depths before this one, so the caller gets a reason that no longer
  // depends on the link chosen here.
  m_conflict = m_unions[depth];
  learn(m_conflict, no_link);
  m_made.resize(depth);
  return Verdict::Not_derivable;
}

void Net_search::join(Depths& into, Depths::const_iterator first, Depths::const_iterator last) {
  Depths merged;
  std::set_union(into.begin(), into.end(), first, last, std::back_inserter(merged));
  into.swap(merged);
}

bool Net_search::fails(const Depths& depths, Link extra) {
  m_steps += m_replay_steps;  // its contraction starts afresh
  m_replay_trail.undo(0);
  Proof_structure& replay = *m_replay;
  auto link = [&](Link l) {
    // An atom may already be linked by an earlier choice in the run: the same pair again is
    // accepted, another partner is a failure.
    if (replay.is_linked(l.first) || replay.is_linked(l.second)) return replay.partner(l.first) == l.second;
    return replay.link_atoms(l.first, l.second);
  };
  for (std::uint32_t d : depths)
    if (!link(m_made[d])) return true;
  if (extra != no_link && !link(extra)) return true;
  // Learnt clauses count here too, so links that complete one need no other contradiction to fail.
  return !replay.contract() || !replay.connectable() || is_violated(replay);
}

// The latest choice needed is the one past the shortest run of first choices that fails with those
// already needed, looked for from the top, since the latest are the likeliest; the same again below
// it, until the needed alone fail on the copy. The search's pruning is sound, so when they never
// do, every choice made is the explanation.
Net_search::Depths Net_search::explain(std::size_t made, Link extra, bool last_needed) {
  Depths needed;
  std::size_t limit = made;
  if (last_needed && made > 0) needed.push_back(static_cast<std::uint32_t>(made - 1)), limit = made - 1;
  auto first_and_needed = [&](std::size_t count) {
    Depths run(count);
    for (std::uint32_t d = 0; d < count; ++d) run[d] = d;
    run.insert(run.end(), needed.begin(), needed.end());
    return fails(run, extra);
  };
  while (!first_and_needed(0)) {
    if (limit == 0) {
      needed.resize(made);
      for (std::uint32_t d = 0; d < made; ++d) needed[d] = d;
      return needed;
    }
    // Doubling steps down from the top, then halving. With limit 9 and choice 4 the one needed,
    // the first 8 and 6 fail and the first 2 do not, so low is 2 and high 6; then 4 does not fail
    // and 5 does, which leaves high 5 and adds choice 4.
    std::size_t low = 0, high = limit, step = 1;  // the first `high` fail with those needed; the first `low` not
    for (; high - low > step && first_and_needed(high - step); step *= 2) high -= step;
    if (high - low > step) low = high - step;
    while (high - low > 1) {
      std::size_t mid = (low + high) / 2;
      (first_and_needed(mid) ? high : low) = mid;
    }
    needed.insert(needed.begin(), static_cast<std::uint32_t>(high - 1));
    limit = high - 1;
  }
  return needed;
}

void Net_search::learn(const Depths& depths, Link extra) {
  std::vector<Link> clause;
  for (std::uint32_t d : depths) clause.push_back(m_made[d]);
  if (extra != no_link) clause.push_back(extra);
  // Dropping a long clause loses pruning but no correctness: m_conflict still carries the
  // explanation upwards.
  if (clause.empty() || clause.size() > m_most_links) return;
  add(std::move(clause));
}

void Net_search::keep(Clauses clauses) {
  for (std::vector<Link>& clause : clauses) add(std::move(clause));
}

// Needs a clause with at least one link and the per-atom lists, which are sized only when
// learning. The clause's index is the size before it is appended, so the append comes last.
void Net_search::add(std::vector<Link> clause) {
  for (const Link& l : clause)
    for (std::uint32_t a : {l.first, l.second}) m_of_atom[a].push_back(static_cast<std::uint32_t>(m_clauses.size()));
  m_watched[clause.back().first].push_back(static_cast<std::uint32_t>(m_clauses.size()));
  m_clauses.push_back(std::move(clause));
}

// Each clause is looked at from its last link, the latest chosen, which fewest branches hold.
bool Net_search::is_violated(Proof_structure& structure) const {
  for (std::uint32_t a = 0; a < m_watched.size(); ++a) {
    if (m_watched[a].empty() || !structure.is_linked(a)) continue;
    // A clause is filed here under one atom only, the lower of its last link, so it is tested at
    // most once per call.
    for (std::uint32_t c : m_watched[a]) {
      const std::vector<Link>& clause = m_clauses[c];
      if (structure.partner(a) == clause.back().second &&
          std::all_of(clause.begin(), clause.end(), [&](const Link& l) { return structure.partner(l.first) == l.second; }))
        return true;
    }
  }
  return false;
}

bool Net_search::is_ruled_out(std::uint32_t a, std::uint32_t b) const {
  Link wanted = link_of(a, b);
  // A clause is listed under both atoms of each link, so a's list is enough. With clause (0,3),
  // (1,4) and 0 linked to 3, atom 1 may not take 4.
  for (std::uint32_t c : m_of_atom[a]) {
    const std::vector<Link>& clause = m_clauses[c];
    if (std::find(clause.begin(), clause.end(), wanted) == clause.end()) continue;
    if (std::all_of(clause.begin(), clause.end(),
                    [&](const Link& l) { return l == wanted || m_structure.partner(l.first) == l.second; }))
      return true;
  }
  return false;
}

std::uint32_t Net_search::choose() {
  std::uint32_t best = Proof_structure::none;
  m_candidates.clear();
  std::uint64_t best_key = UINT64_MAX;
  for (const Proof_structure::Name& n : m_structure.names()) {
    if (n.open == 0) continue;
    m_open[0].clear(), m_open[1].clear();
    for (std::uint32_t a = n.first; a < n.end; ++a)
      if (!m_structure.is_linked(a)) m_open[a >= n.negated].push_back({a, m_structure.atom_part(a)});
    for (int sign = 0; sign < 2; ++sign)
      for (const auto& [a, own] : m_open[sign]) {
        m_partners.clear();
        for (const auto& [b, part] : m_open[1 - sign]) {
          if (!m_structure.may_join(own, part)) continue;
          m_partners.push_back(b);
          // Equal counts are still finished, so the atom that wins has its full list in
          // m_candidates.
          if (m_partners.size() > (best_key >> 32)) break;  // more than the best so far: not taken
        }
        // The count fills the high half and the draw the low, so chance only settles ties. An atom
        // without partners beats those with some, ending a hopeless branch at once.
        std::uint64_t key = std::uint64_t{m_partners.size()} << 32 | (m_noise.draw() & 0xffffffffu);
        if (key < best_key) best_key = key, best = a, m_candidates = m_partners;
      }
  }
  return best;
}

Verdict Net_search::find(std::size_t steps, std::uint64_t seed, std::chrono::steady_clock::time_point deadline) {
  m_deadline = deadline;
  // Steps run on across calls, so the limit is set from the current count. Learnt clauses stay as
  // well, and a later seed starts with them.
  m_end = m_steps + steps;
  // The added constant gives seed 0 a nonzero state; xorshift never leaves zero.
  m_noise = Noise(seed, seed * 0x9e3779b97f4a7c15ULL + 0x2545f4914f6cdd1dULL, false);  // never quiet: every order a draw
  m_found.clear();
  m_trail.undo(0);  // the structure as it was built
  return search(0);
}

}  // namespace Prove
