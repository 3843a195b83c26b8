#pragma once

#include <functional>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// Whether a canonical structure without -bot is an identity, A -o A: a par whose elements are those
// of A's dual and A itself, A an atom, a unit or a times (a par A would be the other one's dual). MLL
// proves every such structure, whatever A holds, so the prover needs no search for it: the identity
// of a formula nested thousands deep over a few names took seconds and gigabytes, its proof
// structures at every level held while the levels below were proved. Exact: hashes that meet are
// checked element by element. `check` is called every few thousand nodes: it may throw to end a
// long one.
bool is_identity(const Structure& s, const std::function<void()>& check = {});

}  // namespace Prove
