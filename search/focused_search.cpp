#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "search/sequent.h"
#include "search/sequent_structure.h"
#include "search/share_out.h"

namespace Prove {

namespace {

// The multiset `from` without one occurrence of x; false when x is not in it.
bool remove_one(std::vector<std::uint32_t>& from, std::uint32_t x) {
  auto at = std::lower_bound(from.begin(), from.end(), x);
  if (at == from.end() || *at != x) return false;
  from.erase(at);
  return true;
}

}  // namespace

// Before: the sequent passes its counts and is not known. After: Derivable with `split` the proof's
// first step, or Not_derivable when no times, taken as the focus, leads to a proof; Allowances::Spent
// or Out_of_time when the budget runs out first.
Verdict Sequent_prover::by_focused_search(const Sequent& sequent, Split& split) {
  std::vector<Id> focuses;  // the times of the sequent, each once
  for (std::size_t i = 0; i < sequent.size(); ++i)
    if (m_formulas[sequent[i]].tag == Tag::Times && (i == 0 || sequent[i] != sequent[i - 1])) focuses.push_back(sequent[i]);
  std::vector<bool> positive = positive_signs(m_formulas, focuses);
  // The structure with every times of the sequent taken apart: a cycle there refutes the sequent, and
  // a times whose elements it ties together is no focus.
  std::vector<Id> roots;
  // Per focus: its elements' roots when it stands once, none otherwise.
  std::vector<std::pair<std::size_t, std::size_t>> element_roots(focuses.size(), {0, 0});
  for (std::size_t i = 0, focus = 0; i < sequent.size(); ++i) {
    const Formula& f = m_formulas[sequent[i]];
    bool first = i == 0 || sequent[i - 1] != sequent[i];
    bool once = first && (i + 1 == sequent.size() || sequent[i + 1] != sequent[i]);
    if (f.tag != Tag::Times) {
      roots.push_back(sequent[i]);
      continue;
    }
    if (once) element_roots[focus] = {roots.size(), roots.size() + f.elements.size()};
    focus += first;
    roots.insert(roots.end(), f.elements.begin(), f.elements.end());
  }
  Proof_structure apart = sequent_structure(m_formulas, m_options, roots);
  if (!apart.contract()) return Verdict::Not_derivable;
  auto tied = [&](std::size_t focus) {
    std::vector<std::uint32_t> parts;
    for (std::size_t r = element_roots[focus].first; r < element_roots[focus].second; ++r)
      parts.push_back(apart.part(static_cast<std::uint32_t>(r)));
    std::sort(parts.begin(), parts.end());
    return std::adjacent_find(parts.begin(), parts.end()) != parts.end();
  };
  std::vector<Id> order;
  for (std::size_t focus = 0; focus < focuses.size(); ++focus)
    if (!tied(focus)) order.push_back(focuses[focus]);
  m_focus_order.sort(order, m_noise, m_formulas.size());
  struct Leave {  // the focus path loses its last focus however the try ends
    Focus_order& order;
    ~Leave() { order.leave(); }
  };
  for (Id t : order) {
    m_focus_order.enter(t);
    Leave leave{m_focus_order};
    if (try_focus(sequent, t, positive, split) == Verdict::Derivable) return Verdict::Derivable;
  }
  return Verdict::Not_derivable;
}

// Before: `focus` is a times of the sequent, `positive` the sign of each name that its atoms take
// duals for. After: Derivable with `split` the focus and what each of its elements takes of the
// rest, every side provable; Not_derivable when no share-out of the rest proves every side.
Verdict Sequent_prover::try_focus(const Sequent& sequent, Id focus, const std::vector<bool>& positive, Split& split) {
  m_budget.tick();
  Sequent rest = sequent;
  remove_one(rest, focus);
  const std::vector<Id>& elements = m_formulas[focus].elements;
  {  // each positive atom of the focus needs its dual in the rest; with nothing to share, that is all
    Sequent left = rest;
    bool shares = false;
    for (Id e : elements) {
      const Formula& g = m_formulas[e];
      if (g.tag == Tag::Literal && positive[g.name] != g.negated) {
        if (!remove_one(left, m_formulas.dual(e))) return Verdict::Not_derivable;
      } else {
        shares = shares || g.tag != Tag::One;
      }
    }
    if (!shares && !left.empty()) return Verdict::Not_derivable;
  }
  // The structure with the focus taken apart: what it ties together goes to one side, and a cycle,
  // or two elements tied together, rule the focus out.
  std::vector<Id> roots = rest;
  roots.insert(roots.end(), elements.begin(), elements.end());
  Proof_structure structure = sequent_structure(m_formulas, m_options, roots);
  if (!structure.contract()) return Verdict::Not_derivable;
  auto element_root = [&](std::size_t j) { return static_cast<std::uint32_t>(rest.size() + j); };
  std::vector<std::uint32_t> part_size(structure.size(), 0);  // roots per part
  for (std::size_t r = 0; r < roots.size(); ++r) ++part_size[structure.part(static_cast<std::uint32_t>(r))];

  split = Split{focus, std::vector<std::vector<Id>>(elements.size())};
  std::vector<bool> used(rest.size(), false);
  std::vector<std::size_t> sharing;  // positions in `elements`
  std::vector<std::uint32_t> closed;
  for (std::size_t j = 0; j < elements.size(); ++j) {
    const Formula& e = m_formulas[elements[j]];
    if (e.tag == Tag::One) {
      closed.push_back(element_root(j));
      continue;
    }
    if (e.tag == Tag::Literal && positive[e.name] != e.negated) {
      // Takes its dual and nothing else: a dual it is already tied to, or else one tied to nothing.
      Id dual = m_formulas.dual(elements[j]);
      std::uint32_t own = structure.part(element_root(j));
      std::size_t taken = rest.size();
      for (std::size_t r = 0; r < rest.size() && taken == rest.size(); ++r)
        if (rest[r] == dual && !used[r] && structure.part(static_cast<std::uint32_t>(r)) == own) taken = r;
      for (std::size_t r = 0; r < rest.size() && taken == rest.size(); ++r)
        if (rest[r] == dual && !used[r] && part_size[structure.part(static_cast<std::uint32_t>(r))] == 1) taken = r;
      if (taken == rest.size()) return Verdict::Not_derivable;
      if (structure.part(static_cast<std::uint32_t>(taken)) != own && !structure.link(static_cast<std::uint32_t>(taken), element_root(j)))
        return Verdict::Not_derivable;
      used[taken] = true;
      split.takes[j] = {dual};
      closed.push_back(element_root(j));
      continue;
    }
    sharing.push_back(j);
  }
  if (!structure.contract()) return Verdict::Not_derivable;
  // What is left goes to the elements that share: formulas tied together in one bundle, formulas
  // tied to nothing bundled by formula.
  std::vector<Share_out::Bundle> bundles;
  std::vector<std::size_t> bundle_of_part(structure.size(), SIZE_MAX);
  Id last_free = no_formula;  // equal formulas stand side by side in the sorted rest
  std::size_t free_bundle = 0;  // last_free's
  std::fill(part_size.begin(), part_size.end(), 0);
  for (std::size_t r = 0; r < roots.size(); ++r) ++part_size[structure.part(static_cast<std::uint32_t>(r))];
  for (std::size_t r = 0; r < rest.size(); ++r) {
    if (used[r]) continue;
    std::uint32_t p = structure.part(static_cast<std::uint32_t>(r));
    if (part_size[p] == 1) {
      if (rest[r] != last_free) {
        last_free = rest[r];
        free_bundle = bundles.size();
        bundles.push_back({{rest[r]}, {}, Share_out::any_side});
      }
      bundles[free_bundle].roots.push_back(static_cast<std::uint32_t>(r));
      continue;
    }
    if (bundle_of_part[p] == SIZE_MAX) {
      bundle_of_part[p] = bundles.size();
      bundles.push_back({{}, {static_cast<std::uint32_t>(r)}, Share_out::any_side});
    }
    bundles[bundle_of_part[p]].members.push_back(rest[r]);
  }
  if (sharing.empty()) return bundles.empty() ? Verdict::Derivable : Verdict::Not_derivable;
  std::vector<Id> bases;
  std::vector<std::uint32_t> side_roots;
  for (std::size_t j : sharing) bases.push_back(elements[j]), side_roots.push_back(element_root(j));
  Share_out sharer(*m_share_out, std::move(structure), std::move(bundles), bases, std::move(side_roots), std::move(closed));
  Verdict outcome = sharer.solve(m_followable == &sequent);
  if (outcome == Verdict::Derivable)
    for (std::size_t i = 0; i < sharing.size(); ++i) split.takes[sharing[i]] = sharer.take(i);
  return outcome;
}

}  // namespace Prove
