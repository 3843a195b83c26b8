#include "rules/path.h"

#include <utility>

#include "rules/internal_error.h"

namespace Prove {

using Types::Kind;

namespace {

// The one walk behind both rewrites: replaces the addressed element by *r, or removes it when r is null.
// Lists off the path are shared; a rewrite that changes nothing returns s itself. A list that s
// alone holds (a structure just built by an earlier rewrite) is edited in place, not copied.
Structure rewrite_at(const Path& path, std::size_t depth, Structure s, const Structure* r) {
  if (s.is_atom() || s.elements().empty()) return s;
  if (depth == path.size()) internal_error(4);
  std::int64_t position = path[depth];
  if (position < 1) internal_error(8);
  if (static_cast<std::uint64_t>(position) > s.elements().size()) return s;
  std::size_t at = static_cast<std::size_t>(position - 1);
  Kind kind = s.kind();
  if (depth + 1 < path.size() && s.is_unique()) {
    std::vector<Structure> out = s.take_elements();
    out[at] = rewrite_at(path, depth + 1, std::move(out[at]), r);
    return Structure::compound(kind, std::move(out));
  }
  if (depth + 1 < path.size()) {
    Structure inner = rewrite_at(path, depth + 1, s.elements()[at], r);
    if (inner.same_node(s.elements()[at])) return s;
    std::vector<Structure> out = s.elements();
    out[at] = std::move(inner);
    return Structure::compound(kind, std::move(out));
  }
  std::vector<Structure> out = s.is_unique() ? s.take_elements() : s.elements();
  if (r)
    out[at] = *r;
  else
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
  return Structure::compound(kind, std::move(out));
}

}  // namespace

Structure remove_at(const Path& path, Structure s) { return rewrite_at(path, 0, std::move(s), nullptr); }
Structure replace_at(const Path& path, Structure s, const Structure& r) { return rewrite_at(path, 0, std::move(s), &r); }

}  // namespace Prove
