/*
 * Seeks a reason why a structure cannot reach 1, trying whole-structure counts first and then
 * following forced rule steps until one gets stuck.
 */
#include "search/search.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "rules/atoms.h"
#include "rules/choices.h"
#include "rules/menu.h"

namespace Prove {

std::optional<Reason> why_not_derivable(const Structure& typed, std::chrono::steady_clock::time_point deadline,
                                       const Options& options) {
  if (std::optional<Imbalance> off = first_imbalance(typed))
    return Reason{Reason::Kind::Out_of_balance, off->name, off->positive, off->negated};
  if (Bot_counts b = count_bots(typed); b.negated_bots > b.bots)
    return Reason{Reason::Kind::Negated_bots, std::string(Types::bot_name), b.bots, b.negated_bots};
  // The measure comes doubled, so 2 means the required measure 1; ( a * -a ) gives 0 and is
  // reported as 0.
  if (long twice = twice_measure(typed); twice != 2) return Reason{Reason::Kind::Measure, {}, 0, 0, twice / 2};
  // The only choice there is, step after step, until none is left.
  Structure s = typed;
  for (std::size_t step = 0; step < options.stuck_most_steps && !is_one(s); ++step) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::size_t found = 0;
    for (const Menu_entry& entry : menu)
      if (entry.rule) found += instances(*entry.rule, s).size();
    // Each step so far was forced, so a dead end here condemns the typed structure too: [ [ a | -a
    // ] ] can only become [ 1 ], which is the structure reported.
    if (found == 0) return Reason{Reason::Kind::Stuck, {}, 0, 0, 0, s};
    if (found > options.stuck_most_instances) break;  // choices enough that one of them may well lead on
    std::vector<Choice> choices;
    for (const Menu_entry& entry : menu)
      if (entry.rule)
        for (Choice& c : offered_choices(*entry.rule, s)) choices.push_back(std::move(c));
    // With several choices, one dead end would prove nothing about the others.
    if (choices.size() != 1) break;
    s = choices.front().result;
  }
  // No reason found, which does not mean derivable: a limit or a branching may have ended the
  // walk.
  return std::nullopt;
}

}  // namespace Prove
