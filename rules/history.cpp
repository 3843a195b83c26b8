/*
 * Replaces, extends or empties the list of steps; record_step does not check that start_history
 * came first.
 */
#include "rules/history.h"

namespace Prove {

void start_history(History& history, const Structure& s) { history.steps.assign(1, Step{"", s}); }

void record_step(History& history, const std::string& label, const Structure& s) {
  history.steps.push_back(Step{label, s});
}

void clear_history(History& history) { history.steps.clear(); }

}  // namespace Prove
