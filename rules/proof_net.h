#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rules/history.h"
#include "rules/path.h"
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
std::vector<Path> leaf_paths(const Structure& s);      // where each leaf stands, in the same order

// A node of the formula tree is named by its path (rules/path.h): the empty path is the whole
// structure, a leaf's path is leaf_paths(s)[number - 1]. A switching keeps one element of each par
// of two or more elements; a par of one element, a times's elements, links and jumps always stay.
struct Net_check {
  enum class Kind { Correct, Ill_formed, Cycle, Apart };
  Kind kind = Kind::Correct;
  std::string message;                                 // Ill_formed: what is wrong, by leaf numbers
  std::vector<std::pair<Path, std::size_t>> switching;  // Cycle, Apart: each such par and the element it keeps, from 1
  std::vector<Path> cycle;               // Cycle: its nodes in order, each joined to the next, the last to the first
  std::vector<std::vector<Path>> parts;  // Apart: the nodes of each connected part of that switching
};

// Ill_formed unless the net links s's leaves as Net says; then Correct when every switching is
// acyclic and connected (contraction on a union-find), else a switching that is not, as witness.
Net_check check_net(const Structure& s, const Net& net);

// The net of the derivation's conclusion (its first structure), each leaf followed through the
// rewrites: ai links its two leaves, or makes a bot jump to its 1 (to a leaf of the ai that made
// that 1); u1 makes its bot jump to the first leaf of the rest of its par.
Net net_of_derivation(const History& h);
// The net on reform(s), for a reform that keeps every leaf's node (flat_form, normalise): renumbered.
Net net_carried(const Net& net, const Structure& s, const std::function<Structure(const Structure&)>& reform);

}  // namespace Prove
