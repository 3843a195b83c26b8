#include "prove/path.h"

#include <string>

#include "prove/internal_error.h"

namespace Prove {

void internal_error(int number, const std::string& message) { throw Internal_error(number, message); }

namespace {

// The one walk behind both rewrites: replaces the addressed element by *r, or removes it when r is null.
// Lists off the path are shared; a rewrite that changes nothing returns s itself.
Structure rewrite_at(const Path& path, std::size_t depth, const Structure& s, const Structure* r) {
  if (s.is_atom() || s.elements().empty()) return s;
  if (depth == path.size()) internal_error(4, "Error 4");
  std::int64_t position = path[depth];
  if (position < 1) internal_error(8, "Error 8");
  const std::vector<Structure>& list = s.elements();
  if (static_cast<std::uint64_t>(position) > list.size()) return s;
  std::size_t at = static_cast<std::size_t>(position - 1);
  std::vector<Structure> out;
  if (depth + 1 < path.size()) {
    Structure inner = rewrite_at(path, depth + 1, list[at], r);
    if (inner.same_node(list[at])) return s;
    out = list;
    out[at] = std::move(inner);
  } else if (r) {
    out = list;
    out[at] = *r;
  } else {
    out.reserve(list.size() - 1);
    out.insert(out.end(), list.begin(), list.begin() + at);
    out.insert(out.end(), list.begin() + at + 1, list.end());
  }
  return Structure::compound(s.kind(), std::move(out));
}

}  // namespace

Structure remove_at(const Path& path, const Structure& s) { return rewrite_at(path, 0, s, nullptr); }
Structure replace_at(const Path& path, const Structure& s, const Structure& r) { return rewrite_at(path, 0, s, &r); }

}  // namespace Prove
