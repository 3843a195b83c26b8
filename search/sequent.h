#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "search/budget.h"
#include "search/flat_form.h"
#include "search/formulas.h"
#include "search/memo.h"
#include "search/net_search.h"
#include "search/noise.h"
#include "search/policy.h"
#include "search/trail.h"
#include "search/options.h"
#include "search/verdict.h"
#include "types/structure.h"

namespace Prove {

struct Share_out_context;

// Decides structures in canonical form without -bot. There the dialogue's rules derive a structure
// exactly when the one-sided sequent calculus of MLL with units proves the sequent of its par's
// elements, and that is decided here by focused proof search: pars and bots are taken apart at
// once, then a times is chosen and the rest of the sequent shared out among its elements. Of each
// name one sign is positive; a positive atom of the times takes exactly its dual from the rest, a 1
// takes nothing, and only the other elements share the rest, each share balanced and of measure 1.
// Each sequent's proof structure prunes: a cycle that every linking of its atoms must close refutes
// a sequent, a focus or a share-out, and so do parts of a sequent that no linking and no jump of its
// bots can bring together. Before its search, a small sequent is given a few steps per formula to be
// decided through its proof nets, which settles most small ones at once. Verdicts are remembered by
// sorted sequent, with the winning split of every provable one; the search starts afresh with
// growing allowances, none below one in proportion to the sequent, each attempt taking the focuses
// in an order of its own, those that earlier attempts ran out in last, and keeps every verdict reached
// while they fit in the memory given.
// A sequent not yet known is decided by a cascade of steps, cheapest first, each answering
// Derivable, Not_derivable or Unknown, the last passing it on: whether it is an identity, its counts, the proof structure of
// the links no choice avoids, a small sequent's proof nets, then the focused search.
// Its members live in: search/sequent.cpp, the public entries and the cascade; search/restarting.cpp,
// restarting() and followable_split(); search/focused_search.cpp, by_focused_search() and
// try_focus(); search/proof_by_links.cpp, decide_by_links(), unrenamed() and record_proof().
class Sequent_prover {
 public:
  using Id = Prove::Id;
  using Sequent = Prove::Sequent;
  using Split = Prove::Split;
  static constexpr Id no_formula = Prove::no_formula;
  static constexpr std::size_t default_memory = Options{}.memory;

  // `options`: the numbers it is tuned by and the techniques it reasons with (search/options.h).
  explicit Sequent_prover(std::chrono::steady_clock::time_point deadline, const Options& options = {});
  Sequent_prover(const Sequent_prover&) = delete;
  Sequent_prover& operator=(const Sequent_prover&) = delete;
  ~Sequent_prover();

  void enter(Lane lane) { m_budget.enter(std::move(lane)); }  // searches as this lane from now on
  void check_time() { m_budget.check_time(); }  // see Budget::check_time()
  bool claim() { return m_budget.claim(); }     // see Budget::claim()
  std::size_t steps() const { return m_budget.steps(); }  // taken so far, every search and allowance together
  Budget& budget() { return m_budget; }
  const Options& options() const { return m_options; }

  // s canonical and without -bot: Derivable or Not_derivable. Past the deadline, or once another lane
  // has the verdict, the search ends with Out_of_time; past the memory bound, with Out_of_memory.
  Verdict derivable(const Structure& s);
  Verdict derivable_within(const Structure& s, std::size_t steps);  // Unknown when it takes more steps

  Id formula(const Structure& s) { return m_formulas.formula(s); }  // interns s, a canonical structure without -bot
  Sequent sequent(const std::vector<Id>& formulas) const { return m_formulas.sequent(formulas); }  // see Formulas::sequent()
  bool provable(const Sequent& sequent);         // the sequent calculus proves it
  Split split(const Sequent& sequent);           // a proved sequent's split (it has a times); focus no_formula if none
  // A split of a provable sequent whose sides but one, and but those of bots, can each take in the
  // formulas they share one by one, each next to a dual of an atom of the element or of one taken in
  // before it (as the dialogue's dlis moves them); focus no_formula if there is none.
  Split followable_split(const Sequent& sequent);
  const std::vector<Id>& elements_of(Id f) const { return m_formulas[f].elements; }  // a par's or times' elements, sorted

 private:
  // The steps of the cascade that decides a sequent, cheapest first: each decides it or passes it on
  // (Unknown).
  Known decide(const Sequent& sequent);
  // A times whose elements' duals are the rest of the sequent: each element takes its dual.
  std::optional<Split> identity_split(const Sequent& sequent);
  Verdict by_counts(const Sequent& sequent) { return m_formulas.passes_counts(sequent) ? Verdict::Unknown : Verdict::Not_derivable; }
  Verdict by_structure(const Sequent& sequent) const;  // the proof structure of the links no choice can avoid
  Verdict by_linking(const Sequent& sequent);          // a small sequent's proof nets, within a few steps per formula
  Verdict by_focused_search(const Sequent& sequent, Split& split);  // tries each times as the focus

  Verdict try_focus(const Sequent& sequent, Id focus, const std::vector<bool>& positive, Split& split);
  // The attempt on the sequent, made afresh until it is Derivable or Not_derivable. With `root`, the
  // sequent is also put to its own search for a proof net between attempts.
  Verdict restarting(const std::function<Verdict()>& attempt, const Sequent& sequent, bool root = false);
  // Decides a sequent through its proof nets (search/net_search.h): no linking of its atoms and jumps of
  // its bots that makes a proof net means no proof. A linking found is turned into a proof: each
  // link's atoms renamed apart, the renamed sequent proved by the sequent search, which then has no
  // choice of partners, and its proof recorded for the sequents it proves under their own names.
  // Unknown when `steps` run out first. With `exact`, every cycle that some switching keeps prunes
  // (Options::switching_cycles): worth its cost on the root's long searches, not on small sequents
  // nor on the root's first short ones. Given `learnt`, its failures are learnt from
  // (Options::net_learning), with the clauses an earlier search of the sequent learnt, and what it
  // learnt is left there: the root's searches.
  Verdict decide_by_links(const Sequent& sequent, std::size_t steps, bool exact = false,
                          Net_search::Clauses* learnt = nullptr);
  Id unrenamed(Id f, std::unordered_map<Id, Id>& back);
  void record_proof(const Sequent& renamed, std::unordered_map<Id, Id>& back);

  const Options m_options;
  Budget m_budget;
  Formulas m_formulas;
  Memo m_memo;
  Noise m_noise;         // the attempt's
  Trail m_trail;         // the share-out searches under way, outermost first: their writes since each answer
  std::unique_ptr<Share_out_context> m_share_out;  // the share-outs' context
  Focus_order m_focus_order;
  bool m_renamed = false;  // proving a sequent whose links are its names
  const Sequent* m_followable = nullptr;  // the sequent whose split must be followable, while one is looked for
};

}  // namespace Prove
