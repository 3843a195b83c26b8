/*
 * Undoes the newest step of a proof or prints all of them, relying on `steps` running from oldest
 * to newest with the current structure last.
 */
#include "dialogue/derivation.h"

#include "rules/internal_error.h"

namespace Prove {

Structure backtrack(Console& io, History& history) {
  auto& steps = history.steps;
  if (steps.empty()) internal_error(11);
  if (steps.size() == 1) {
    io.write("\nThere is no rule instance to backtrack.\n");
    return steps.back().structure;
  }
  steps.pop_back();
  io.write("\n");
  io.write(steps.back().structure);
  io.write("\n");
  return steps.back().structure;
}

void print_derivation(Console& io, const History& history) {
  const auto& steps = history.steps;
  for (std::size_t i = steps.size(); i-- > 0;) {
    io.write("\t");
    io.write(steps[i].structure);
    if (i == 0) {
      io.write("\n\n");
    } else {
      io.write("\n");
      // steps[i].label names the rule that led here from steps[i - 1], the structure printed next.
      io.write(steps[i].label);
      io.write("\t----------\n");
    }
  }
  io.write("\n");
}

}  // namespace Prove
