#pragma once

#include <cstdint>

namespace Prove {

// What a node of a sequent's formulas is, for the interned formulas and the proof structures read
// off them: a literal of either sign, a unit, or a list.
enum class Tag : std::uint8_t { Literal, One, Bot, Par, Times };

}  // namespace Prove
