/*
 * Turns a sequent's formulas into a proof structure and returns its verdict: forced_net builds
 * through structure, which totals the nodes first and passes shape as the reader of each formula.
 */
#include "search/proof_structure.h"
#include "search/sequent.h"

namespace Prove {

Proof_structure::Shape Sequent_prover::shape(Id f) const {
  // Indexed by the formula tag's numeric value, so the entries must stay in the order of the tag
  // enumeration.
  static constexpr Proof_structure::Kind kinds[] = {Proof_structure::Kind::Atom, Proof_structure::Kind::One,
                                                    Proof_structure::Kind::Bot, Proof_structure::Kind::Par,
                                                    Proof_structure::Kind::Times};
  const Formula& g = m_formulas[f];
  return {kinds[static_cast<int>(g.tag)], g.negated, g.name, g.elements};
}

Proof_structure Sequent_prover::structure(const std::vector<Id>& roots) const {
  std::size_t nodes = 0;
  for (Id f : roots) nodes += m_formulas[f].nodes;
  return Proof_structure(roots, m_names.size(), nodes, [&](Id f) { return shape(f); },
                         {.two_cycles = m_techniques.two_cycles});
}

Verdict Sequent_prover::forced_net(const Sequent& sequent) const {
  return structure(sequent).verdict();
}

}  // namespace Prove
