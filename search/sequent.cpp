/*
 * Decides whether a sequent is provable and hands back the split that proves it. A structure first
 * meets two tests on its own form, then is interned as a one-formula sequent and attempted under
 * restarting(). Each attempt goes through provable(), which consults the memo before running
 * decide(), and the share-outs call provable() again for their sides, so the recursion shares one
 * memo and one budget. split() reads the same memo afterwards and searches only where a verdict
 * was kept without its split.
 */
#include "search/sequent.h"

#include "search/identity.h"
#include "search/sequent_structure.h"
#include "search/share_out.h"
#include "search/unique_linking.h"

namespace Prove {

Sequent_prover::Sequent_prover(std::chrono::steady_clock::time_point deadline, const Options& options)
    : m_options(options), m_budget(deadline, options), m_formulas(m_budget, options), m_focus_order(options.ran_out_weight) {
  m_share_out.reset(new Share_out_context{m_options, m_formulas, m_budget, m_noise, m_trail,
                                          [this](const Sequent& side) { return provable(side); }});
  // Tells the focus order when an allowance is spent, so that later attempts can put those focuses
  // last.
  m_budget.on_spent([this] { m_focus_order.ran_out(); });
}

// Defaulted here because the header only declares Share_out_context, and the unique_ptr needs the
// complete type to delete it.
Sequent_prover::~Sequent_prover() = default;

Verdict Sequent_prover::derivable(const Structure& s) {
  if (m_options.identity && is_identity(s, [&] { check_time(); })) return Verdict::Derivable;
  if (m_options.unique_linking)
    if (std::optional<Verdict> known = by_unique_linking(s, [&] { check_time(); })) return *known;
  Sequent root = sequent({formula(s)});
  return restarting([&] { return provable(root) ? Verdict::Derivable : Verdict::Not_derivable; }, root, true);
}

// The attempts in restarting() have no last one, so it is this outer allowance that ends them.
Verdict Sequent_prover::derivable_within(const Structure& s, std::size_t steps) {
  return m_budget.within(steps, [&] { return derivable(s); });
}

bool Sequent_prover::provable(const Sequent& sequent) {
  // The axioms, 1 alone or a name beside its negation, are answered without a step and without
  // entering the memo.
  if (sequent.size() == 1 && sequent[0] == m_formulas.one()) return true;
  if (sequent.size() == 2) {
    const Formula& a = m_formulas[sequent[0]];
    const Formula& b = m_formulas[sequent[1]];
    if (a.tag == Tag::Literal && b.tag == Tag::Literal && a.name == b.name && a.negated != b.negated) return true;
  }
  if (const Known* known = m_memo.find(sequent)) return known->provable;
  m_budget.tick();
  return m_memo.remember(sequent, decide(sequent), false).provable;
}

// A proof found through proof nets is recorded with its split by the linking step, which the
// verdict returned here leaves in place (and were it missing, the split would be searched for when
// asked); the focused search returns its own.
Known Sequent_prover::decide(const Sequent& sequent) {
  if (m_options.identity)
    if (std::optional<Split> split = identity_split(sequent)) return Known{true, true, std::move(*split)};
  Verdict verdict = by_counts(sequent);
  if (verdict == Verdict::Unknown) verdict = by_structure(sequent);
  if (verdict == Verdict::Unknown) verdict = by_linking(sequent);
  // The second flag says that no split remains to be looked for: true for a refutation, false for
  // a proof, which makes split() look further.
  if (verdict != Verdict::Unknown) return Known{verdict == Verdict::Derivable, verdict != Verdict::Derivable, {}};
  Known searched{false, true, {}};
  searched.provable = by_focused_search(sequent, searched.split) == Verdict::Derivable;
  return searched;
}

std::optional<Split> Sequent_prover::identity_split(const Sequent& sequent) {
  for (std::size_t i = 0; i < sequent.size(); ++i) {
    const Formula& x = m_formulas[sequent[i]];
    // One formula must be left for each element: a times of 2 fits only a sequent of 3. Equal
    // formulas are neighbours in a sorted sequent, so repeats are skipped.
    if (x.tag != Tag::Times || x.elements.size() + 1 != sequent.size() || (i > 0 && sequent[i - 1] == sequent[i])) continue;
    Split split{sequent[i], {}};
    std::vector<Id> duals;
    for (Id e : x.elements) {
      Id d = m_formulas.dual_of(e);
      // Stopping early leaves `duals` shorter than the elements, which the size test below
      // rejects.
      if (d == no_formula) break;
      duals.push_back(d);
      split.takes.push_back({d});
    }
    if (duals.size() != x.elements.size()) continue;
    // Only `duals` is sorted, to compare with the sorted rest, duplicates counted; `takes` stays
    // in the order of the elements. With a times of a and b beside -a and -b, the duals equal the
    // rest and each element takes one.
    std::sort(duals.begin(), duals.end());
    Sequent rest = sequent;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    if (duals == rest) return split;
  }
  return std::nullopt;
}

Verdict Sequent_prover::by_structure(const Sequent& sequent) const {
  return sequent_structure(m_formulas, m_options, sequent).verdict();
}

Verdict Sequent_prover::by_linking(const Sequent& sequent) {
  if (!m_options.nets || m_renamed || sequent.size() > m_options.links_most_formulas) return Verdict::Unknown;
  return decide_by_links(sequent, m_options.links_allowance * sequent.size());
}

Split Sequent_prover::split(const Sequent& sequent) {
  const Known* known = m_memo.find(sequent);
  if (!known) {  // a side the proof found never met as such: decided now
    if (!provable(sequent)) return Split{no_formula, {}};
    known = m_memo.find(sequent);
  }
  // Still null for an axiom, which provable() accepts without remembering; it has no times to
  // split.
  if (!known || !known->provable) return Split{no_formula, {}};
  if (known->split_found) return known->split;
  // A proof net, most often forced link by link, gives the split at once; the search may wander.
  if (m_options.nets && !m_renamed &&
      decide_by_links(sequent, m_options.links_allowance * sequent.size()) == Verdict::Derivable) {
    // Looked up afresh, since the linking step records its proof in the memo rather than returning
    // it.
    known = m_memo.find(sequent);
    if (known && known->split_found) return known->split;
  }
  Split found;
  if (by_focused_search(sequent, found) != Verdict::Derivable) return Split{no_formula, {}};
  m_memo.remember(sequent, Known{true, true, found}, true);
  return found;
}

}  // namespace Prove
