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
  Path p;
  p.reserve(prefix.size() + 1);  // a copy grown by one would double: listings hold many paths
  p.assign(prefix.begin(), prefix.end());
  p.push_back(static_cast<std::int64_t>(index) + 1);
  return p;
}

// The one walk behind every rule's search for instances: visits each list in s depth first, the
// root's first. visit(compound, path) is called on entering a compound and returns the work for each
// of its elements, at(index); an element's own work comes before the walk enters it.
template <class Visit>
void for_each_list(const Structure& compound, Path& path, Visit& visit) {
  auto at = visit(compound, static_cast<const Path&>(path));
  const auto& list = compound.elements();
  for (std::size_t i = 0; i < list.size(); ++i) {
    at(i);
    if (list[i].is_atom()) continue;
    path.push_back(static_cast<std::int64_t>(i) + 1);
    for_each_list(list[i], path, visit);
    path.pop_back();
  }
}

template <class Visit>
void for_each_list(const Structure& s, Visit visit) {
  if (s.is_atom()) return;
  Path path;
  for_each_list(s, path, visit);
}

// The element at the first `length` positions of `path`, which must lead to one: s itself for none.
const Structure& element_at(const Structure& s, const Path& path, std::size_t length);

// Removes the element at the path from the list that holds it. An atom, an empty list, a position
// past the end or a path running into an atom changes nothing; an empty path at a non-empty list
// gives internal error 4, a position below 1 internal error 8.
Structure remove_at(const Path& path, const Structure& s);

// Puts r in place of the element at the path, as it is; the same cases change nothing or report.
Structure replace_at(const Path& path, const Structure& s, const Structure& r);

}  // namespace Prove
