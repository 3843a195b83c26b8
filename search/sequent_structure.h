#pragma once

// The proof structure of a sequent, as the prover's formulas give it; only the search's own sources
// include this.

#include <vector>

#include "search/formulas.h"
#include "search/options.h"
#include "search/proof_structure.h"

namespace Prove {

Proof_structure::Shape sequent_shape(const Formulas& formulas, Id f);  // the formula's node, as a proof structure reads it
// The formulas as separate trees, root i node i, contracted as the options' two_cycles and
// forced_most_atoms say.
Proof_structure sequent_structure(const Formulas& formulas, const Options& options, const std::vector<Id>& roots);

}  // namespace Prove
