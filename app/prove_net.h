#pragma once

#include <optional>
#include <string>

#include "app/prove_outcome.h"
#include "rules/proof_net.h"

namespace Prove {

// The net of a derivable line's derivation (`on_start`, net_of_derivation() of its history), its
// leaves numbered in the structure decided (the flat form, or as typed with --as-typed): where the
// derivation starts as typed, carried to that form.
Net net_on_decided(const Prove_outcome& outcome, const Net& on_start);
// "net: links 1-2 3-4; ones 5; jumps 6>1", or "net on STRUCTURE: ..." when the derivation starts elsewhere.
std::string net_line(const Prove_outcome& outcome, const Net& net);

}  // namespace Prove
