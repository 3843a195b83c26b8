#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/prove_outcome.h"
#include "rules/proof_net.h"

namespace Prove {

// One line of JSON for what prove found: "input", "notation" ("structure" or "formula"), "structure"
// (the one decided), "verdict", "reason", "note" (why the derivation starts flat), "seconds", and for
// a derivable one "derivation" (its steps from the conclusion up: "rule", "choice" in the menu,
// "instance" in the listing, "offered", "structure" reached) and "answers" (the lines to type); for
// a line that is neither a structure nor a formula, "column" and "expected". With `with_net`, a
// derivable one's "net": "links" and "jumps" as pairs of leaves, "ones", the leaves of "structure".
std::string json_line(const Prove_outcome& outcome, const Net* net = nullptr);
// The same line handed to `put` a piece at a time, each step of the derivation a piece: a long
// derivation's line, a gigabyte for 20,000 steps 20,000 atoms wide, is never held whole.
void put_json_line(const Prove_outcome& outcome, const Net* net, const std::function<void(std::string_view)>& put);

}  // namespace Prove
