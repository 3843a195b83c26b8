#pragma once

namespace Prove {

// What every step of the prover reaches, from a test on one sequent to the decision of a whole
// structure: Unknown when its allowance, the time or the memory ran out first.
enum class Verdict { Derivable, Not_derivable, Unknown };

}  // namespace Prove
