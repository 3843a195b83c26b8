#pragma once

#include <string>
#include <vector>

#include "types/structure.h"

namespace Prove {

using Types::Structure;

struct Step {
  std::string label;    // "" for the structure typed, else "ai", "dlis", "u1" or "u2"
  Structure structure;  // the structure this step reached
};

// The derivation of the running proof. Held oldest first: the last step holds the current structure.
struct History {
  std::vector<Step> steps;
};

void start_history(History& history, const Structure& s);                          // the one step ("", s)
void record_step(History& history, const std::string& label, const Structure& s);  // a new newest step
void clear_history(History& history);                                               // empty between proofs

}  // namespace Prove
