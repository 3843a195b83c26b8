/*
 * Builds a proof structure from a list of root formulas, with sequent_shape as its reader of
 * single nodes.
 */
#include "search/sequent_structure.h"

namespace Prove {

Proof_structure::Shape sequent_shape(const Formulas& formulas, Id f) {
  const Formula& g = formulas[f];
  return {g.tag, g.negated, g.name, g.elements};
}

Proof_structure sequent_structure(const Formulas& formulas, const Options& options, const std::vector<Id>& roots) {
  // A formula listed twice as a root counts twice, each occurrence being a tree of its own.
  std::size_t nodes = 0;
  for (Id f : roots) nodes += formulas[f].nodes;
  return Proof_structure(roots, formulas.names(), nodes, [&](Id f) { return sequent_shape(formulas, f); },
                         {.two_cycles = options.two_cycles, .forced_most_atoms = options.forced_most_atoms});
}

}  // namespace Prove
