#include "rules/canonical.h"

namespace Prove {

using Types::Kind;

Structure unwrap_singletons(const Structure& s) {
  if (s.is_atom() || !(s.shape() & Types::shape_singleton)) return s;
  const List& list = s.elements();
  Structure target = s;
  if (list.size() == 1) {
    const Structure& only = list.front();
    // [ [ m ] ] keeps m whole; otherwise the only element takes the place and its list is visited.
    if (only.is_atom() || (s.kind() == Kind::Par && only.kind() == Kind::Par)) return only;
    target = only;
  }
  auto below = map_elements(target.elements(), Types::shape_singleton, unwrap_singletons);
  return below ? Structure::compound(target.kind(), std::move(*below)) : target;
}

namespace {

bool holds(unsigned kinds, Kind kind) { return (kinds >> static_cast<unsigned>(kind)) & 1; }

// Splices the elements of every element of `kind` into the list; children are already flat.
auto splice(Kind kind) {
  return [kind](Kind list_kind, const List& list) -> std::optional<List> {
    if (list_kind != kind || !holds(list.kinds(), kind)) return std::nullopt;
    Types::List_builder out;
    for (std::size_t c = 0; c < list.chunk_count(); ++c) {
      const List::Chunk& chunk = list.chunk(c);
      if (!holds(chunk.kinds, kind)) {
        out.append_chunk(list.entries()[c].chunk);
        continue;
      }
      for (const Structure& e : chunk) {
        if (e.kind() == kind)
          out.append(e.elements());
        else
          out.push(e);
      }
    }
    return out.finish();
  };
}

std::optional<List> sort_list(Kind, const List& list) {
  if (list.is_sorted()) return std::nullopt;
  return list.sorted();
}

}  // namespace

Structure flatten_par(const Structure& s) { return map_lists(s, Types::shape_par_in_par, splice(Kind::Par)); }
Structure flatten_times(const Structure& s) { return map_lists(s, Types::shape_times_in_times, splice(Kind::Times)); }
Structure sort_structure(const Structure& s) { return map_lists(s, Types::shape_unsorted, sort_list); }

Structure normalise(const Structure& s, bool sort) {
  Structure r = flatten_times(flatten_par(unwrap_singletons(s)));
  return sort ? sort_structure(r) : r;
}

}  // namespace Prove
