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

Structure flatten(const Structure& s, Kind kind, unsigned dirty);

// Appends the elements of `list` as one flat list of `kind`: an element of that kind gives its own
// elements, gathered the same way, and every other element is flattened below. A chain of one kind
// nested deep is gathered in one pass, where splicing each level into the next would copy the
// levels below it again at every level.
void gather(const List& list, Kind kind, unsigned dirty, Types::List_builder& out) {
  for (std::size_t c = 0; c < list.chunk_count(); ++c) {
    const List::Chunk& chunk = list.chunk(c);
    chunk.survey();
    if (!(chunk.shape & dirty) && !holds(chunk.kinds, kind)) {
      out.append_chunk(list.entries()[c].chunk);
      continue;
    }
    for (const Structure& e : chunk) {
      if (!e.is_atom() && e.kind() == kind)
        gather(e.elements(), kind, dirty, out);
      else
        out.push(flatten(e, kind, dirty));
    }
  }
}

// Every list of `kind` with the lists of its kind within it spliced in; untouched subtrees come back
// as the same nodes.
Structure flatten(const Structure& s, Kind kind, unsigned dirty) {
  if (s.is_atom() || !(s.shape() & dirty)) return s;
  if (s.kind() != kind) {
    auto below = map_elements(s.elements(), dirty, [&](const Structure& e) { return flatten(e, kind, dirty); });
    return below ? Structure::compound(s.kind(), std::move(*below)) : s;
  }
  Types::List_builder out;
  gather(s.elements(), kind, dirty, out);
  return Structure::compound(kind, out.finish());
}

std::optional<List> sort_list(Kind, const List& list) {
  if (list.is_sorted()) return std::nullopt;
  return list.sorted();
}

}  // namespace

Structure flatten_par(const Structure& s) { return flatten(s, Kind::Par, Types::shape_par_in_par); }
Structure flatten_times(const Structure& s) { return flatten(s, Kind::Times, Types::shape_times_in_times); }
Structure sort_structure(const Structure& s) { return map_lists(s, Types::shape_unsorted, sort_list); }

Structure normalise(const Structure& s, bool sort) {
  Structure r = flatten_times(flatten_par(unwrap_singletons(s)));
  return sort ? sort_structure(r) : r;
}

}  // namespace Prove
