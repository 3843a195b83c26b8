#pragma once

#include <cstddef>
#include <vector>

#include "rules/proof_net.h"

namespace Prove::Drawing {

struct Arc {                    // a link or a jump, drawn over the leaves
  std::size_t left, right;      // its leaves, counted from 0, left < right
  bool is_jump;                 // a bot's jump, drawn dashed
  int depth = 0;                // its level: above every arc within it or crossing in from its left
  int left_x = 0, right_x = 0;  // where it meets its two leaves
};

struct End {          // one of the arcs and stubs that meet a leaf
  std::size_t arc;    // the arc, or no_arc for the leaf's 1 stub
  bool is_right_end;  // the arc comes from the left
};
constexpr std::size_t no_arc = static_cast<std::size_t>(-1);

// The net's links, then its jumps, as arcs over `leaves` leaves, with their depths; a link or jump
// naming a leaf that is not there, or one leaf twice, is left out.
std::vector<Arc> arcs_of(const Net& net, std::size_t leaves);
// For each leaf, what meets it, left to right: the arcs from the left, lowest first, then its stub,
// then the arcs to the right, highest first; arcs that meet at a leaf never cross there.
std::vector<std::vector<End>> ends_at_leaves(const std::vector<Arc>& arcs, const Net& net, std::size_t leaves);

}  // namespace Prove::Drawing
