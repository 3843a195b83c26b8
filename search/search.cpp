#include "search/search.h"

#include <memory>
#include <optional>

#include "rules/atoms.h"
#include "rules/menu.h"
#include "search/choice_search.h"
#include "search/plan.h"
#include "search/sequent.h"

namespace Prove {

using Types::Kind;

long twice_measure(const Structure& s) {
  switch (s.kind()) {
    case Kind::NegAtom: return s.name() == "bot" ? 2 : 1;
    case Kind::Atom: return s.name() == "1" ? 2 : s.name() == "bot" ? 0 : 1;
    case Kind::Par:
    case Kind::Times: {
      long sum = 0;
      for (const Structure& e : s.elements()) sum += twice_measure(e);
      long k = static_cast<long>(s.elements().size());
      return s.kind() == Kind::Par ? sum : sum - 2 * (k - 1);
    }
  }
  return 0;
}

namespace {

// What a search builds: the prover's verdicts and the ways through the dialogue's choices.
struct Scratch {
  Scratch(std::chrono::steady_clock::time_point deadline, std::size_t memory) : prover(deadline, Options{.memory = memory}) {}
  Sequent_prover prover;
  std::optional<Choice_search> searcher;
};

Search_result search_in(Scratch& scratch, const Structure& typed, bool with_moves, bool numbered, Lane lane) {
  Sequent_prover& prover = scratch.prover;
  prover.enter(std::move(lane));
  auto claim = [&] {  // the verdict is this lane's to give, or another lane has given it
    if (!prover.claim()) throw Out_of_time{};
  };
  auto refuted = [&] {
    claim();
    return Search_result{Verdict::Not_derivable, {}};
  };
  try {
    bool provable_form = !has_negated_bot(typed);
    if (provable_form && is_canonical(typed)) {
      if (!prover.derivable(typed)) return refuted();
      claim();
      if (!with_moves) return {Verdict::Derivable, {}};
      return {Verdict::Derivable, canonical_derivation(prover, typed, numbered)};
    }
    // Each rule is sound in MLL with units, and MLL proves the flat form whenever it proves the
    // structure: a flat form the prover refutes refutes the structure typed.
    if (provable_form && !prover.derivable(canonical_form(typed))) return refuted();
    Choice_search& searcher = scratch.searcher.emplace(prover, with_moves);
    if (!searcher.derivable(typed)) return refuted();
    claim();
    if (!with_moves) return {Verdict::Derivable, {}};
    std::vector<Move> moves = searcher.derivation(typed);
    Structure reached = moves.empty() ? typed : moves.back().result;
    if (!reached.is_atom_named("1")) {
      std::vector<Move> rest = canonical_derivation(prover, reached, numbered);
      moves.insert(moves.end(), rest.begin(), rest.end());
    }
    return {Verdict::Derivable, moves};
  } catch (const Out_of_time&) {
    return {Verdict::Unknown, {}};
  } catch (const Out_of_memory&) {
    return {Verdict::Unknown, {}};
  }
}

Search_result search(const Structure& typed, std::chrono::steady_clock::time_point deadline, bool with_moves, bool numbered,
                     Lane lane, std::size_t memory) {
  if (typed.is_atom_named("1")) return {Verdict::Derivable, {Move{backtrack_choice, 0, 0, typed}}};
  if (!balanced(typed) || twice_measure(typed) != 2) return {Verdict::Not_derivable, {}};
  auto scratch = std::make_shared<Scratch>(deadline, memory);
  Search_result result = search_in(*scratch, typed, with_moves, numbered, std::move(lane));
  result.scratch = std::move(scratch);
  return result;
}

}  // namespace

Search_result search(const Structure& typed, std::chrono::steady_clock::time_point deadline, bool numbered, Lane lane,
                     std::size_t memory) {
  return search(typed, deadline, true, numbered, std::move(lane), memory);
}

Search_result verdict_of(const Structure& typed, std::chrono::steady_clock::time_point deadline, Lane lane) {
  return search(typed, deadline, false, false, std::move(lane), Sequent_prover::default_memory);
}

}  // namespace Prove
