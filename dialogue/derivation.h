#pragma once

#include "dialogue/streams.h"
#include "rules/history.h"

namespace Prove {

Structure backtrack(Console& io, History& history);          // drops the newest step, prints and returns the current structure
void print_derivation(Console& io, const History& history);  // newest first, a rule line under each structure

}  // namespace Prove
