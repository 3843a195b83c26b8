#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

// A proof net's links on a structure. Its leaves (atoms, negated atoms, 1s and bots) are numbered
// from 1 in the order they occur in its console form.
struct Net {
  std::vector<std::pair<std::size_t, std::size_t>> links;  // an atom and a negated atom of its name; a -bot and a bot
  std::vector<std::size_t> ones;                           // the 1 leaves, each a link of its own
  std::vector<std::pair<std::size_t, std::size_t>> jumps;  // a bot leaf and the leaf it hangs from
  friend bool operator==(const Net&, const Net&) = default;
};

std::vector<Structure> leaves_of(const Structure& s);  // the leaves, in the order they are numbered (index 0 is leaf 1)

}  // namespace Prove
