#pragma once

#include <functional>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// Two normal forms. The canonical form is what every rule leaves (rules/canonical.h): no compound
// of fewer than two elements, no par in a par, no times in a times. The flat form is the canonical
// structure MLL reads a structure as: every one-element bracket unwrapped at every depth, lists
// spliced, sorted. A canonical structure is its own flat form, but for the order of its lists; the
// prover decides canonical structures without -bot.

bool is_canonical(const Structure& s);    // no compound of fewer than two elements, no par in a par, no times in a times
bool has_negated_bot(const Structure& s);  // -bot anywhere
Structure flat_form(const Structure& s);   // every one-element bracket unwrapped at every depth, lists spliced, sorted
// The same, calling `check` every few thousand nodes and before the sort: it may throw to end a long one.
Structure flat_form(const Structure& s, const std::function<void()>& check);

}  // namespace Prove
