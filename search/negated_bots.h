#pragma once

#include <cstddef>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// s with a 1 for each -bot: derivable whenever s is, so a refutation of it refutes s.
Structure with_ones_for_negated_bots(const Structure& s);

// The fewest steps through the tree from a -bot to a bot, a number past any tree when there is none.
std::size_t bot_distance(const Structure& s);

}  // namespace Prove
