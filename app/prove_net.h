#pragma once

#include <optional>
#include <string>

#include "app/prove_outcome.h"
#include "rules/proof_net.h"

namespace Prove {

// The proof net of a derivable line's derivation, its leaves numbered in the structure decided (the
// flat form, or as typed with --as-typed): where the derivation starts as typed, carried to that form.
std::optional<Net> net_of(const Prove_outcome& outcome);
// "net: links 1-2 3-4; ones 5; jumps 6>1", or "net on STRUCTURE: ..." when the derivation starts elsewhere.
std::string net_line(const Prove_outcome& outcome, const Net& net);

}  // namespace Prove
