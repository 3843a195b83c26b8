#include "search/search.h"

#include <memory>
#include <optional>

#include "rules/atoms.h"
#include "rules/menu.h"
#include "search/choice_search.h"
#include "search/plan.h"
#include "search/sequent.h"

namespace Prove {

namespace {

// What a search builds: the prover's verdicts and the ways through the dialogue's choices.
struct Scratch {
  explicit Scratch(const Search_request& request) : prover(request.deadline, request.options) {}
  Sequent_prover prover;
  std::optional<Choice_search> searcher;
};

Search_result search_in(Scratch& scratch, const Structure& typed, const Search_request& request) {
  Sequent_prover& prover = scratch.prover;
  prover.enter(request.lane);
  auto claim = [&] {  // the verdict is this lane's to give, or another lane has given it
    if (!prover.claim()) throw Out_of_time{};
  };
  auto refuted = [&] {
    claim();
    return Search_result{Verdict::Not_derivable, {}};
  };
  bool claimed = false;  // the verdict is out: a limit met while building the moves leaves it
  auto derived = [&] {
    claim();
    claimed = true;
  };
  auto stopped = [&](Limit limit) { return Search_result{claimed ? Verdict::Derivable : Verdict::Unknown, {}, limit}; };
  try {
    bool provable_form = !has_negated_bot(typed);
    if (provable_form && is_canonical(typed)) {
      if (prover.derivable(typed) == Verdict::Not_derivable) return refuted();
      derived();
      if (!wants_moves(request.want)) return {Verdict::Derivable, {}};
      return {Verdict::Derivable, canonical_derivation(prover, typed, request.want)};
    }
    // Each rule is sound in MLL with units, and MLL proves the flat form whenever it proves the
    // structure: a flat form the prover refutes refutes the structure typed.
    if (provable_form && prover.derivable(flat_form(typed, [&] { prover.check_time(); })) == Verdict::Not_derivable) return refuted();
    Choice_search& searcher = scratch.searcher.emplace(prover, request.want);
    if (searcher.derivable(typed) == Verdict::Not_derivable) return refuted();
    derived();
    if (!wants_moves(request.want)) return {Verdict::Derivable, {}};
    std::vector<Move> moves = searcher.derivation(typed);
    Structure reached = moves.empty() ? typed : moves.back().result;
    if (!is_one(reached)) {
      std::vector<Move> rest = canonical_derivation(prover, reached, request.want);
      moves.insert(moves.end(), rest.begin(), rest.end());
    }
    return {Verdict::Derivable, moves};
  } catch (const Out_of_time&) {
    return stopped(Limit::Time);
  } catch (const Out_of_memory&) {
    return stopped(Limit::Memory);
  }
}

}  // namespace

Search_result search(const Structure& typed, const Search_request& request) {
  if (is_one(typed)) return {Verdict::Derivable, {Move{backtrack_choice, 0, 0, typed}}};
  if (!has_unit_invariants(typed)) return {Verdict::Not_derivable, {}};
  std::shared_ptr<Scratch> scratch;
  try {
    scratch = std::make_shared<Scratch>(request);  // the units interned: past a tiny bound, already too much
  } catch (const Out_of_memory&) {
    return {Verdict::Unknown, {}, Limit::Memory};
  }
  Search_result result = search_in(*scratch, typed, request);
  result.scratch = std::move(scratch);
  return result;
}

}  // namespace Prove
