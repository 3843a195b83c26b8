#pragma once

#include <cstdint>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// Positions from 1, outermost first, addressing one element inside nested lists; never the root.
using Path = std::vector<std::int64_t>;

// The prefix followed by the position of the list element at 0-based `index`.
inline Path extended(const Path& prefix, std::size_t index) {
  Path p = prefix;
  p.push_back(static_cast<std::int64_t>(index) + 1);
  return p;
}

// Removes the element at the path from the list that holds it. An atom, an empty list, a position
// past the end or a path running into an atom changes nothing; an empty path at a non-empty list
// gives internal error 4, a position below 1 internal error 8.
Structure remove_at(const Path& path, Structure s);  // a structure passed by move may be reused

// Puts r in place of the element at the path, as it is; the same cases change nothing or report.
Structure replace_at(const Path& path, Structure s, const Structure& r);

}  // namespace Prove
