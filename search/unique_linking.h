#pragma once

#include <functional>
#include <optional>

#include "search/verdict.h"
#include "types/structure.h"

namespace Prove {

using Types::Structure;

// A structure without units in which every name occurs once and its negation once has one linking
// of its atoms, and so one proof structure: MLL proves it exactly when that is a proof net. That is
// told by contraction in about n log n on n nodes, however deep the structure, with no counts per
// subformula: the identity A -o A of a formula of distinct atoms, nested a hundred thousand deep,
// is decided in a fraction of a second.
// Nothing when the structure has a unit, or a name that occurs otherwise. `check` is called every
// few thousand nodes: it may throw to end a long one.
std::optional<Verdict> by_unique_linking(const Structure& s, const std::function<void()>& check = {});

}  // namespace Prove
