#pragma once

#include <optional>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// The list f makes of `list`, or nothing when f gives every element back as the same node.
// f is asked about compounds only: every walk here gives an atom back as it is.
template <class F>
std::optional<std::vector<Structure>> map_elements(const std::vector<Structure>& list, F&& f) {
  std::optional<std::vector<Structure>> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].is_atom()) {
      if (out) out->push_back(list[i]);
      continue;
    }
    Structure e = f(list[i]);
    if (!out && e.same_node(list[i])) continue;
    if (!out) out.emplace(list.begin(), list.begin() + i);
    out->push_back(std::move(e));
  }
  return out;
}

// Rebuilds s bottom-up: each list is first rebuilt below, then handed to work(kind, list), which
// returns the new list or nothing. Untouched subtrees come back as the same nodes.
template <class Work>
Structure map_lists(const Structure& s, const Work& work) {
  if (s.is_atom()) return s;
  auto below = map_elements(s.elements(), [&](const Structure& e) { return map_lists(e, work); });
  const std::vector<Structure>& list = below ? *below : s.elements();
  std::optional<std::vector<Structure>> own = work(s.kind(), list);
  if (own) return Structure::compound(s.kind(), std::move(*own));
  if (below) return Structure::compound(s.kind(), std::move(*below));
  return s;
}

Structure unwrap_singletons(const Structure& s);  // [ x ] and ( x ) give way to x, top-down, once per node
Structure flatten_par(const Structure& s);        // [ a | [ b | c ] ]  ->  [ a | b | c ]
Structure flatten_times(const Structure& s);      // ( a * ( b * c ) )  ->  ( a * b * c )
Structure sort_structure(Structure s);            // every list into ascending structural order, stably
Structure normalise(Structure s, bool sort);      // unwrap, flatten both kinds, then sort if asked

}  // namespace Prove
