#include "rules/proof_net.h"

#include <algorithm>
#include <unordered_map>

#include "rules/atoms.h"
#include "rules/internal_error.h"
#include "rules/menu.h"
#include "rules/net_graph.h"

namespace Prove {

namespace {

using Leaf_key = const std::string*;  // an atom's node, known by where its name is kept
Leaf_key key_of(const Structure& atom) { return &atom.name(); }

Structure first_leaf(const Structure& s) { return s.is_atom() ? s : first_leaf(s.elements().front()); }

const Rule& rule_labelled(const std::string& label) {
  for (const Menu_entry& entry : menu)
    if (entry.rule && entry.rule->label == label) return *entry.rule;
  internal_error(16);
}

void sort_net(Net& net) {
  std::sort(net.links.begin(), net.links.end());
  std::sort(net.ones.begin(), net.ones.end());
  std::sort(net.jumps.begin(), net.jumps.end());
}

// The derivation replayed on its conclusion with every leaf a node of its own.
class Replay {
 public:
  explicit Replay(const Structure& conclusion) : m_current(fresh_atoms(conclusion)) {
    for (const Structure& leaf : leaves_of(m_current)) {
      m_leaf[key_of(leaf)] = m_leaf.size() + 1;
      if (is_one(leaf)) m_net.ones.push_back(m_leaf.size());
    }
  }
  void step(const Step& next);
  Net net() && { return sort_net(m_net), std::move(m_net); }

 private:
  std::size_t leaf(const Structure& atom) { return m_leaf.at(key_of(atom)); }
  void ai(const Instance& i, const Structure& result);
  void u1(const Instance& i);

  Structure m_current;
  std::vector<Structure> m_held;  // every structure reached: no node is freed, so no name's place is taken again
  std::unordered_map<Leaf_key, std::size_t> m_leaf;  // a conclusion leaf's number; a made 1's, a leaf of the ai that made it
  Net m_net;
};

// The instance of the step's rule whose result is the step's structure.
void Replay::step(const Step& next) {
  const Rule& rule = rule_labelled(next.label);
  struct Found {};
  std::optional<Instance> found;
  Structure result;
  try {
    rule.each_instance(m_current, [&](Instance&& i) {
      result = apply(rule, i, m_current);
      if (result != next.structure) return;
      found = std::move(i);
      throw Found{};
    });
  } catch (const Found&) {
  }
  if (!found) internal_error(17);  // the derivation's step is no instance of its rule
  if (&rule == &ai_rule) ai(*found, result);
  if (&rule == &u1_rule) u1(*found);
  m_held.push_back(m_current);
  m_current = result;
}

// [ x | y | R ]  ->  [ 1 | R ]: a link, or bot hangs from the 1; the 1 made stands for the pair.
void Replay::ai(const Instance& i, const Structure& result) {
  const Structure &x = i.first.structure, &y = i.second.structure;
  const Structure* one = is_one(x) ? &x : is_one(y) ? &y : nullptr;
  std::size_t made = leaf(one ? *one : x);
  if (one)
    m_net.jumps.push_back({leaf(one == &x ? y : x), made});
  else
    m_net.links.push_back({leaf(x), leaf(y)});
  for_each_atom(result, [&](const Structure& a) {
    if (is_one(a)) m_leaf.try_emplace(key_of(a), made);
  });
}

// [ bot | R ]  ->  R: bot hangs from R's first leaf; where R is empty, from the list around.
void Replay::u1(const Instance& i) {
  const Path& path = i.first.path;
  for (std::size_t depth = path.size(); depth-- > 0;) {
    Structure list = m_current;
    for (std::size_t d = 0; d < depth; ++d) list = list.elements()[static_cast<std::size_t>(path[d] - 1)];
    for (std::size_t k = 0; k < list.elements().size(); ++k) {
      if (k + 1 == static_cast<std::size_t>(path[depth])) continue;
      m_net.jumps.push_back({leaf(i.first.structure), leaf(first_leaf(list.elements()[k]))});
      return;
    }
  }
}

}  // namespace

std::vector<Structure> leaves_of(const Structure& s) {
  std::vector<Structure> leaves;
  for_each_atom(s, [&](const Structure& atom) { leaves.push_back(atom); });
  return leaves;
}

std::vector<Path> leaf_paths(const Structure& s) {
  Net_graph g = tree_graph(s);
  std::vector<Path> paths;
  for (std::size_t node : g.leaves) paths.push_back(g.paths[node]);
  return paths;
}

Net net_of_derivation(const History& h) {
  Replay replay(h.steps.front().structure);
  for (std::size_t k = 1; k < h.steps.size(); ++k) replay.step(h.steps[k]);
  return std::move(replay).net();
}

Net net_carried(const Net& net, const Structure& s, const std::function<Structure(const Structure&)>& reform) {
  Structure fresh = fresh_atoms(s);
  std::unordered_map<Leaf_key, std::size_t> now;
  for (const Structure& leaf : leaves_of(reform(fresh))) now[key_of(leaf)] = now.size() + 1;
  std::vector<Structure> before = leaves_of(fresh);
  auto moved = [&](std::size_t n) { return now.at(key_of(before[n - 1])); };
  Net out;
  for (auto [x, y] : net.links) out.links.push_back({moved(x), moved(y)});
  for (std::size_t k : net.ones) out.ones.push_back(moved(k));
  for (auto [b, t] : net.jumps) out.jumps.push_back({moved(b), moved(t)});
  sort_net(out);
  return out;
}

}  // namespace Prove
