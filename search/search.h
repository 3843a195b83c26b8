#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/choices.h"
#include "rules/menu.h"
#include "rules/rules.h"

namespace Prove {

enum class Verdict { Derivable, Not_derivable, Unknown };

struct Move {               // one step of a found derivation, as the dialogue would take it
  int menu_choice;          // a rule's number in the menu; backtrack (nothing to undo) ends a proof of the typed unit
  std::size_t number;       // the choice's number in the listing, from 1
  std::size_t offered;      // how many choices were listed: the dialogue asks only when more than one
  Structure result;
};

struct Search_result {
  Verdict verdict;
  std::vector<Move> moves;  // for a derivable structure: from the typed structure to the unit
};

// The measure M, an invariant every rule keeps, which is 1 for the unit (balanced() is the other).
long twice_measure(const Structure& s);  // 2M: 1 -> 2, bot -> 0, -bot -> 2, other atoms 1, times of k: sum - 2(k-1)

// Searches the dialogue's choices from the typed (sorted) structure for a way to the unit 1.
// Complete: Not_derivable means no sequence of choices reaches 1. Unknown when the deadline passes.
Search_result search(const Structure& typed, std::chrono::steady_clock::time_point deadline);

}  // namespace Prove
