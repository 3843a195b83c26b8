#pragma once

#include <string>

#include "rules/proof_net.h"

namespace Prove {

// The proof net drawn as a standalone SVG 1.1 document: each conclusion (an element of the top-level
// par, or s itself when it is not a par) written out as its tree along the bottom, left to right, a
// ⊗ or ⅋ for each list of s; the leaves on one row at the top, as the derivation draws atoms; the
// links as arcs over the leaves, an arc within another lower than it; each 1's link a stub over it;
// each bot's jump a dashed arc. Text, lines and paths only, at the derivation's size; one column per
// leaf, so that a net of many leaves is a wide picture, never a smaller one.
std::string net_svg_document(const Structure& s, const Net& net);

}  // namespace Prove
