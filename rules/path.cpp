#include "rules/path.h"

#include <utility>

#include "rules/internal_error.h"

namespace Prove {

using Types::Kind;

namespace {

// The one walk behind both rewrites: replaces the addressed element by *r, or removes it when r is null.
// Lists off the path are shared, and so are the untouched chunks of the lists on it; a rewrite that
// changes nothing returns s itself.
Structure rewrite_at(const Path& path, std::size_t depth, const Structure& s, const Structure* r) {
  if (s.is_atom() || s.elements().empty()) return s;
  if (depth == path.size()) internal_error(4);
  std::int64_t position = path[depth];
  if (position < 1) internal_error(8);
  const Types::List& list = s.elements();
  if (static_cast<std::uint64_t>(position) > list.size()) return s;
  std::size_t at = static_cast<std::size_t>(position - 1);
  if (depth + 1 < path.size()) {
    Structure inner = rewrite_at(path, depth + 1, list[at], r);
    if (inner.same_node(list[at])) return s;
    return Structure::compound(s.kind(), list.replaced(at, std::move(inner)));
  }
  return Structure::compound(s.kind(), r ? list.replaced(at, *r) : list.erased(at));
}

}  // namespace

const Structure& element_at(const Structure& s, const Path& path, std::size_t length) {
  const Structure* at = &s;
  for (std::size_t d = 0; d < length; ++d) at = &at->elements()[static_cast<std::size_t>(path[d] - 1)];
  return *at;
}

Structure remove_at(const Path& path, const Structure& s) { return rewrite_at(path, 0, s, nullptr); }
Structure replace_at(const Path& path, const Structure& s, const Structure& r) { return rewrite_at(path, 0, s, &r); }

}  // namespace Prove
