#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "dialogue/streams.h"
#include "rules/choices.h"
#include "rules/history.h"
#include "rules/rules.h"

namespace Prove {

// A result the listing let go (see offered_choices_within()) is made again by `remake` as it is
// written, one at a time.
using Remake = Choice_set::Remake;
// Nothing when there is none.
std::optional<Instance> choose_instance(Console& io, const std::vector<Choice>& choices, const Remake& remake);
void print_choices(Console& io, std::size_t first, const std::vector<Choice>& choices,
                   const Remake& remake);  // "\n\n1) ..." per choice
std::optional<std::size_t> decimal_value(std::string_view text, std::size_t max);  // digits only, at most max

// One interactive step with a rule: list the distinct results, let the user pick, apply and record it.
Structure step(Console& io, History& history, const Rule& rule, const Structure& s);

}  // namespace Prove
