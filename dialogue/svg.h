#pragma once

#include <string>
#include <vector>

#include "rules/history.h"

namespace Prove {

// The derivation drawn as a standalone SVG 1.1 document: the conclusion (the oldest step) at the
// bottom, each structure above the one it was derived from, a rule line between them with the
// rule's name at its right. Atoms are italic, a negated atom has a bar over its whole name, the units
// are 1 and ⊥, the brackets and separators those of the console. Text and lines only, in a generic
// monospace font at one size; the picture is as wide as its widest structure and never shrinks.
std::string svg_document(const std::vector<Step>& oldest_first);

}  // namespace Prove
