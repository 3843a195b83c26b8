#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rules/rules.h"
#include "search/move.h"
#include "search/request.h"
#include "search/sequent.h"

namespace Prove {

// The dialogue's own choices, for a structure that typed nesting or -bot keeps out of canonical form.
// Each canonical structure without -bot that a choice reaches is the prover's to decide, and each
// other one is searched the same way; the choices of one structure are weighed in rounds of growing
// allowances, so that no long refutation holds up a short proof beside it. Only what is decided is
// remembered, by sorted form, and forgotten once it takes about options.memory bytes, to be found again
// when met: a long search of a structure the prover cannot take over (one with -bot) does not take
// the machine's memory.
class Choice_search {
 public:
  // `want`: with Numbered_moves each move found carries its number in the listing and the listing's
  // size, which costs a preview of every choice of its rule. Remembers about as many bytes as the
  // prover's options.memory.
  Choice_search(Sequent_prover& prover, Want want) : m_prover(prover), m_options(prover.options()), m_want(want) {}

  // Whether some sequence of choices takes s to the unit, remembered by sorted form. A times at the
  // root is decided element by element when no rule will reshape it: no rule moves anything between
  // the elements of a canonical times. Derivable or Not_derivable; see Sequent_prover::derivable().
  Verdict derivable(const Structure& s);

  // The moves of a derivable structure, up to the first canonical structure without -bot. Each step
  // is the move found for that very structure, in the order of its lists, numbered in its own
  // listing; a structure met only in another order (what is remembered is by sorted form, and u1
  // and u2 leave lists unsorted), or whose move was forgotten, is weighed again in its own listing,
  // the verdicts on its choices mostly known by then.
  std::vector<Move> derivation(Structure s);

 private:
  struct Option {  // a choice listed, its result made again when it is weighed
    const Rule* rule;
    Instance instance;
    std::size_t number, offered;
    std::size_t distance = 0;  // between a -bot of its result and the nearest bot, in steps of the tree
  };

  // A choice that removes a unit where MLL sees no change and leaves a canonical structure, if any.
  std::optional<Move> neutral_unit(const Structure& s);
  // For a canonical s with -bot: Not_derivable when none of its pairings of -bots with bots is
  // derivable (see search/pairing.h), Derivable when one is and the dialogue's choices follow its
  // proof; Unknown when it has too many pairings to try or no proof found can be followed.
  Verdict by_pairings(const Structure& s);
  // The moves from s until its -bots are gone that follow the proof of a pairing: the renamed
  // structure's own, each taken in s's listing as the one that gives the same structure named
  // back. Nothing when a move has no such choice: a -bot never moves towards a bot (the dual of a
  // bot is 1), so a proof that moves one there cannot be followed.
  std::optional<std::vector<Move>> follow_pairing(const Structure& s, const Structure& renamed);
  // Whether the prover refutes s with a 1 for each -bot, within a few steps: so it refutes s.
  bool refuted_with_ones(const Structure& s);

  // The work of weighing choices is the prover's steps and the choices listed and made, counted in
  // the prover's budget, whose allowances nest those of the choices being weighed around its own.
  void weigh(std::size_t choices) {
    m_prover.budget().add(choices);
    m_prover.budget().check();
  }
  // Whether s is derivable, Unknown when that takes more work than `steps`.
  Verdict derivable_within(const Structure& s, std::size_t steps) {
    return m_prover.budget().within(steps, [&] { return derivable(s); });
  }

  // A choice whose result is derivable (see choice_search.cpp for the order they are weighed in).
  std::optional<Move> first_derivable(const Structure& s);
  static std::vector<std::size_t> trial_order(const Rule& rule, const std::vector<Instance>& offered, const Structure& s);

  Sequent_prover& m_prover;
  const Options& m_options;  // the prover's
  Want m_want;
  std::size_t m_entry_bytes = 0;  // about, per verdict remembered: its key, most nodes of them its own
  std::unordered_map<Structure, Verdict, Types::Structure_hash> m_known;  // by sorted form: Derivable or Not_derivable
  std::unordered_set<Structure, Types::Structure_hash> m_open;  // sorted forms on the current path
  // Per structure found derivable by weighing its choices, as it stood (equal only in the same order):
  // the move found, numbered in its listing.
  std::unordered_map<Structure, Move, Types::Structure_hash> m_moves;
  // Per structure found derivable through a pairing, as it stood: the moves that follow its proof.
  std::unordered_map<Structure, std::vector<Move>, Types::Structure_hash> m_paired;
};

}  // namespace Prove
