#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// s with each atom a made replace(a), depth first and left to right. A subtree whose atoms all come
// back as the same nodes comes back as the same node, and so does s.
template <class Replace>
Structure with_atoms_replaced(const Structure& s, Replace&& replace) {
  if (s.is_atom()) return replace(s);
  std::vector<Structure> elements;
  bool changed = false;
  for (const Structure& e : s.elements()) {
    elements.push_back(with_atoms_replaced(e, replace));
    changed = changed || !elements.back().same_node(e);
  }
  return changed ? Structure::compound(s.kind(), std::move(elements)) : s;
}

// s with a 1 for each -bot: derivable whenever s is, so a refutation of it refutes s.
Structure with_ones_for_negated_bots(const Structure& s);

// The fewest steps through the tree from a -bot to a bot, a number past any tree when there is none.
std::size_t bot_distance(const Structure& s);

}  // namespace Prove
