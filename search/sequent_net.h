#pragma once

// The proof structure of a sequent, as the prover's formulas give it; only the search's own sources
// include this.

#include <vector>

#include "search/formulas.h"
#include "search/proof_structure.h"

namespace Prove {

Proof_structure::Shape sequent_shape(const Formulas& formulas, Id f);  // the formula's node, as a proof structure reads it
// The formulas as separate trees, root i node i; `two_cycles`: whether cycles of two premise edges
// are looked for.
Proof_structure sequent_structure(const Formulas& formulas, bool two_cycles, const std::vector<Id>& roots);

}  // namespace Prove
