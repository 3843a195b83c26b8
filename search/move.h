#pragma once

#include <cstddef>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

struct Move {               // one step of a found derivation, as the dialogue would take it
  int menu_choice;          // a rule's number in the menu; backtrack (nothing to undo) ends a proof of the typed unit
  std::size_t number;       // the choice's number in the listing, from 1
  std::size_t offered;      // how many choices were listed: the dialogue asks only when more than one
  Structure result;
};

}  // namespace Prove
