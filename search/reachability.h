#pragma once

#include <functional>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// Whether every atom of s can still meet a partner: nothing ever leaves an element of a times, so an
// atom whose partners all sit in sibling elements can never be paired. `each` is called at each
// compound, so that a caller can check the time on a big structure.
bool partners_reachable(const Structure& s, const std::function<void()>& each);

}  // namespace Prove
