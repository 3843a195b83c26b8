/*
 * Derives a structure down to the unit as numbered moves: the planner's moves when its run
 * completes, otherwise those it made before getting stuck, continued by asking the prover about
 * one choice after another.
 */
#include <optional>
#include <vector>

#include "rules/choices.h"
#include "rules/menu.h"
#include "search/plan.h"

namespace Prove {

std::vector<Move> canonical_derivation(Sequent_prover& prover, const Structure& s, Want want) {
  Planner planner(prover, s, want);
  try {
    planner.run();
    return planner.moves();
  } catch (const Plan_stuck&) {
  }
  // Planning resumes nowhere: the loop extends these moves from the structure they reached, so the
  // two must agree.
  std::vector<Move> moves = planner.moves();
  Structure at = planner.current();
  while (!is_one(at)) {
    std::optional<Move> next;
    for (const Rule* rule : {&u1_rule, &u2_rule, &ai_rule, &dlis_rule}) {
      std::vector<Instance> offered = offered_instances(*rule, at, [&] { prover.check_time(); });
      for (std::size_t i = 0; i < offered.size() && !next; ++i) {
        prover.check_time();
        Move m{menu_number(*rule), i + 1, offered.size(), apply(*rule, offered[i], at)};
        // Only a result the prover finds derivable is taken, so no move has to be undone.
        if (prover.derivable(m.result) == Verdict::Derivable) next = std::move(m);
      }
      if (next) break;
    }
    if (!next) throw Plan_stuck{};  // cannot happen: a derivable structure has a derivable choice
    moves.push_back(*next);
    at = next->result;
  }
  return moves;
}

}  // namespace Prove
