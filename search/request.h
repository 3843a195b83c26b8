#pragma once

#include <chrono>
#include <cstddef>

#include "search/budget.h"
#include "search/options.h"

namespace Prove {

// What a caller asks of a search, carried unchanged to the last step that reads it.
enum class Want {
  Verdict,         // the verdict alone
  Moves,           // and a derivable structure's moves to the unit
  Numbered_moves,  // and each move's number in its listing and the listing's size: what typing them needs
};

inline bool wants_moves(Want want) { return want != Want::Verdict; }
inline bool wants_numbers(Want want) { return want == Want::Numbered_moves; }

// One search of one structure: what is wanted, until when, as which lane, tuned how.
struct Search_request {
  Want want = Want::Verdict;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  Lane lane = {};  // among several searches of the same structure; Unknown once another has the verdict
  Options options = {};  // the prover's numbers and switches; `memory` bounds what it remembers
};

}  // namespace Prove
