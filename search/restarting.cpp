#include <cstdint>
#include <functional>
#include <vector>

#include "search/sequent.h"

namespace Prove {

// Attempts afresh, with growing allowances (search/policy.h): every verdict reached stays known,
// until they take more memory than the prover was given; the next attempt then starts afresh.
// At the root of a sequent too big for the per-sequent search for a proof net, that search runs
// too, after each attempt while it has done less work than the attempts, afresh and with twice its
// last budget each time: a refutation that the focused search cannot reach in any time may take it
// a few thousand steps, and a proof it finds is a proof as any other. From a later run on
// (Options::root_learning_run) it learns from its failures, each run keeping the clauses of those before. The first attempt goes first,
// since most derivable structures need no other. A sequent decided within an allowance (a choice
// of the dialogue's weighed) goes without it.
Verdict Sequent_prover::restarting(const std::function<Verdict()>& attempt, const Sequent& sequent, bool root) {
  int lane = m_budget.lane().index;
  Schedule plan = schedule(m_formulas, sequent, lane, m_options);
  bool links = root && plan.root_linking && m_options.root_linking && !m_renamed &&
               sequent.size() >= m_options.root_linking_from && m_budget.depth() == 0;
  std::size_t links_budget = m_options.root_links_first, links_runs = 0, links_steps = 0, start = m_budget.steps();
  Net_search::Clauses learnt;  // by each run of the search for a proof net, for the next
  for (std::size_t a = 0;; ++a) {
    Noise noise = attempt_noise(a, lane);
    m_noise.reseed(noise.seed());  // the search for a proof net takes the attempt's way
    if (links && plan.links_due(links_steps, m_budget.steps() - start)) {
      std::size_t before = m_budget.steps();
      ++links_runs;
      Verdict by_links = decide_by_links(sequent, links_budget, links_runs >= m_options.root_switching_run,
                                         links_runs >= m_options.root_learning_run ? &learnt : nullptr);
      if (by_links != Verdict::Unknown) return by_links;
      links_steps += m_budget.steps() - before;
      links = m_budget.steps() > before;  // none taken: its names repeat too often for it
      links_budget *= m_options.root_links_growth;
    }
    m_noise = noise;
    m_memo.fit(m_options.memory);
    Verdict outcome = m_budget.within(plan.allowance(a), attempt);
    if (outcome != Verdict::Unknown) return outcome;
  }
}

Split Sequent_prover::followable_split(const Sequent& sequent) {
  Split found{no_formula, {}};
  const Sequent* outer = m_followable;
  m_followable = &sequent;
  try {
    if (restarting([&] { return by_focused_search(sequent, found); }, sequent) != Verdict::Derivable) found = {no_formula, {}};
  } catch (...) {
    m_followable = outer;
    throw;
  }
  m_followable = outer;
  return found;
}

}  // namespace Prove
