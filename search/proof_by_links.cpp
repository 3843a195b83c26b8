#include <algorithm>
#include <string>

#include "search/net_search.h"
#include "search/sequent.h"
#include "search/sequent_structure.h"

namespace Prove {

Verdict Sequent_prover::decide_by_links(const Sequent& root, std::size_t steps, bool exact, Net_search::Clauses* learnt) {
  // The sequent's formulas as trees of occurrences, parents before children.
  std::vector<Net_search::Node> nodes;
  std::vector<Id> formula_of;
  std::vector<std::uint32_t> roots;
  auto add = [&](Id f) {
    Proof_structure::Shape s = sequent_shape(m_formulas, f);
    nodes.push_back({s.kind, s.name, s.negated, {}});
    formula_of.push_back(f);
    return static_cast<std::uint32_t>(nodes.size() - 1);
  };
  for (Id f : root) roots.push_back(add(f));
  for (std::uint32_t x = 0; x < nodes.size(); ++x)
    for (Id e : m_formulas[formula_of[x]].elements) {
      std::uint32_t child = add(e);
      nodes[x].children.push_back(child);
    }
  // A step of the search for a proof net weighs each atom against its possible partners: where names repeat
  // so often that this dwarfs the sequent, the search alone goes on.
  Net_search linking(nodes, roots.size(), m_options.two_cycles, exact && m_options.switching_cycles,
                     learnt && m_options.net_learning, m_options.learnt_most_links, m_options.replay_steps);
  if (linking.pairs() > m_options.links_most_pairs_per_atom * (linking.atoms() + 1)) return Verdict::Unknown;
  if (learnt && m_options.net_learning) linking.keep(std::move(*learnt));
  Verdict outcome = linking.find(steps, m_noise.seed(), m_budget.deadline());
  if (learnt && m_options.net_learning) *learnt = std::move(linking.clauses());
  m_budget.add(linking.steps());
  m_budget.check_time();
  m_budget.tick();
  if (outcome == Verdict::Not_derivable) return Verdict::Not_derivable;
  if (outcome == Verdict::Unknown) return Verdict::Unknown;

  // Each link's two atoms get a name of their own, which no input can hold.
  std::vector<Id> renamed(nodes.size());
  std::unordered_map<Id, Id> back;
  for (std::uint32_t x = static_cast<std::uint32_t>(nodes.size()); x-- > 0;) {
    const Net_search::Node& n = nodes[x];
    if (n.kind == Tag::Literal) {
      renamed[x] = m_formulas.literal(n.negated, std::string(1, ' ').append(std::to_string(std::min(x, linking.partner(x)))));
      back[renamed[x]] = formula_of[x];
    } else if (n.children.empty()) {
      renamed[x] = formula_of[x];
    } else {
      std::vector<Id> list;
      for (std::uint32_t c : n.children) list.push_back(renamed[c]);
      renamed[x] = m_formulas.compound(n.kind, list);
    }
  }
  std::vector<Id> renamed_roots;
  for (std::uint32_t r : roots) renamed_roots.push_back(renamed[r]);
  Sequent renamed_root = m_formulas.sequent(renamed_roots);
  // The renamed sequent's proof, and the splits read off it, are found by the sequent search alone:
  // its links leave it no choice.
  struct Renamed {
    bool& flag;
    explicit Renamed(bool& f) : flag(f) { flag = true; }
    ~Renamed() { flag = false; }
  } renamed_now(m_renamed);
  Verdict proved = m_budget.within(m_options.renamed_steps_per_node * nodes.size() + m_options.renamed_steps_least, [&] { return provable(renamed_root) ? Verdict::Derivable : Verdict::Not_derivable; });
  if (proved != Verdict::Derivable) return Verdict::Unknown;
  record_proof(renamed_root, back);
  return Verdict::Derivable;
}

Id Sequent_prover::unrenamed(Id f, std::unordered_map<Id, Id>& back) {
  if (auto known = back.find(f); known != back.end()) return known->second;
  Tag tag = m_formulas[f].tag;
  if (m_formulas[f].elements.empty()) return f;
  std::vector<Id> list = m_formulas[f].elements;
  for (Id& e : list) e = unrenamed(e, back);
  Id id = m_formulas.compound(tag, list);
  back[f] = id;
  return id;
}

// The split of every sequent of the renamed proof, recorded for the same sequent under its own names.
void Sequent_prover::record_proof(const Sequent& renamed, std::unordered_map<Id, Id>& back) {
  Split split = this->split(renamed);
  if (split.focus == no_formula) return;  // an axiom or a 1
  Sequent original;
  for (Id f : renamed) original.push_back(unrenamed(f, back));
  std::sort(original.begin(), original.end());
  Id focus = unrenamed(split.focus, back);
  std::vector<Id> elements = m_formulas[split.focus].elements, own_elements = m_formulas[focus].elements;
  Split own{focus, std::vector<std::vector<Id>>(own_elements.size())};
  std::vector<bool> used(own_elements.size(), false);
  for (std::size_t j = 0; j < elements.size(); ++j) {
    Id e = unrenamed(elements[j], back);
    std::size_t at = 0;
    while (at < own_elements.size() && (used[at] || own_elements[at] != e)) ++at;
    if (at == own_elements.size()) return;  // cannot happen: renaming back gives the same elements
    used[at] = true;
    for (Id f : split.takes[j]) own.takes[at].push_back(unrenamed(f, back));
    std::sort(own.takes[at].begin(), own.takes[at].end());
  }
  m_memo.remember(original, Known{true, true, own}, true);
  for (std::size_t j = 0; j < elements.size(); ++j) {
    std::vector<Id> side{elements[j]};
    side.insert(side.end(), split.takes[j].begin(), split.takes[j].end());
    record_proof(m_formulas.sequent(side), back);
  }
}

}  // namespace Prove
