#pragma once

#include <stdexcept>
#include <vector>

#include "rules/rules.h"
#include "search/move.h"
#include "search/request.h"
#include "search/sequent.h"

namespace Prove {

struct Plan_stuck {};  // the proof found gives no move the dialogue offers (a moved formula interacts with nothing)

// The dialogue's moves that take a derivable canonical structure without -bot to the unit, read off
// the sequent proof the prover found: u1 and u2 first remove every unit a list of the other kind holds;
// then for the times a proof takes apart, dlis moves each formula of all sides but one next to its
// element, in an order where each meets a dual atom there, each side is proved in place and its 1
// removed with u2, and the last side follows; ai closes the axioms. Each move's number is its place in
// the dialogue's own listing when Want::Numbered_moves asks for it; otherwise each move is only checked to be an
// instance the rule offers, which costs far less than the listing. Throws Out_of_time when the
// prover's time is up, Plan_stuck (with `moves` holding the moves made so far) when the proof cannot
// be followed.
class Planner {
 public:
  Planner(Sequent_prover& prover, const Structure& start, Want want);
  void run();
  const std::vector<Move>& moves() const { return m_moves; }
  const Structure& current() const { return m_current; }

 private:
  void take(const Rule& rule, const Instance& instance);  // the rule's own instance at its places, applied and recorded
  Structure prove(const std::vector<Structure>& nodes);  // a sequent's formulas, siblings in one par, to one 1
  Structure link(Structure x, Structure y);         // ai on two atoms of one par; the 1 it leaves
  void move(const Structure& r, const Structure& anchor);  // dlis: r next to the element of a times holding anchor
  void remove_unit(const Rule& rule, const Structure& unit);  // u1 or u2 on this very unit
  Path path_of(const Structure& node) const;        // where this very node stands now
  Structure at(const Path& path) const;             // the node there

  Sequent_prover& m_prover;
  Structure m_current;  // structurally the dialogue's; each atom a node of its own, kept through every rewrite
  std::vector<Move> m_moves;
  Want m_want;
};

// The moves from a derivable canonical structure without -bot: read off the proof; where the proof
// cannot be followed, on from there by the choices the prover finds derivable.
std::vector<Move> canonical_derivation(Sequent_prover& prover, const Structure& s, Want want);

}  // namespace Prove
