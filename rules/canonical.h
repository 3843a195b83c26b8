#pragma once

#include <optional>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::List;
using Types::Structure;

// The list f makes of `list`, or nothing when f gives every element back as the same node. f is
// asked about compounds only, and only in chunks whose shape meets `dirty`: the walks here give back
// an atom, and a structure whose shape misses their bits, as it is.
template <class F>
std::optional<List> map_elements(const List& list, unsigned dirty, F&& f) {
  std::optional<Types::List_builder> out;
  for (std::size_t c = 0; c < list.chunk_count(); ++c) {
    const List::Chunk& chunk = list.chunk(c);
    chunk.survey();
    if (!(chunk.shape & dirty)) {
      if (out) out->append_chunk(list.entries()[c].chunk);
      continue;
    }
    for (std::size_t k = 0; k < chunk.size; ++k) {
      const Structure& e = chunk.data()[k];
      if (e.is_atom()) {
        if (out) out->push(e);
        continue;
      }
      Structure r = f(e);
      if (!out && r.same_node(e)) continue;
      if (!out) {
        out.emplace();
        out->append(list, 0, list.chunk_start(c) + k);
      }
      out->push(std::move(r));
    }
  }
  if (!out) return std::nullopt;
  return out->finish();
}

// Rebuilds s bottom-up where its shape meets `dirty`: each list is first rebuilt below, then handed
// to work(kind, list), which returns the new list or nothing. Untouched subtrees come back as the
// same nodes.
template <class Work>
Structure map_lists(const Structure& s, unsigned dirty, const Work& work) {
  if (s.is_atom() || !(s.shape() & dirty)) return s;
  auto below = map_elements(s.elements(), dirty, [&](const Structure& e) { return map_lists(e, dirty, work); });
  const List& list = below ? *below : s.elements();
  std::optional<List> own = work(s.kind(), list);
  if (own) return Structure::compound(s.kind(), std::move(*own));
  if (below) return Structure::compound(s.kind(), std::move(*below));
  return s;
}

Structure unwrap_singletons(const Structure& s);  // [ x ] and ( x ) give way to x, top-down, once per node
Structure flatten_par(const Structure& s);        // [ a | [ b | c ] ]  ->  [ a | b | c ]
Structure flatten_times(const Structure& s);      // ( a * ( b * c ) )  ->  ( a * b * c )
Structure sort_structure(const Structure& s);     // every list into ascending structural order, stably
Structure normalise(const Structure& s, bool sort);  // unwrap, flatten both kinds, then sort if asked

}  // namespace Prove
