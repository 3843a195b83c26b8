#include "search/search.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/atoms.h"
#include "rules/choices.h"
#include "rules/menu.h"
#include "types/console.h"

namespace Prove {

namespace {

std::string occurrences(long n) { return std::to_string(n) + (n == 1 ? " time" : " times"); }

}  // namespace

std::optional<std::string> why_not_derivable(const Structure& typed, std::chrono::steady_clock::time_point deadline) {
  if (std::optional<Imbalance> off = first_imbalance(typed))
    return "atom " + off->name + " occurs " + occurrences(off->positive) + ", -" + off->name + " " + occurrences(off->negated);
  if (Bot_counts b = count_bots(typed); b.negated_bots > b.bots)
    return "atom bot occurs " + occurrences(b.bots) + ", -bot " + occurrences(b.negated_bots);
  if (long twice = twice_measure(typed); twice != 2)
    return "the measure is " + std::to_string(twice / 2) + "; a derivable structure has measure 1";
  // The only choice there is, step after step, until none is left.
  Structure s = typed;
  for (int step = 0; step < 1000 && !s.is_atom_named("1"); ++step) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::size_t found = 0;
    for (const Menu_entry& entry : menu)
      if (entry.rule) found += instances(*entry.rule, s).size();
    if (found == 0) {
      std::string form = Types::to_console(s);
      return "no rule applies to " + form.substr(0, form.find_last_not_of(' ') + 1);
    }
    if (found > 64) break;  // choices enough that one of them may well lead on
    std::vector<Choice> choices;
    for (const Menu_entry& entry : menu)
      if (entry.rule)
        for (Choice& c : offered_choices(*entry.rule, s)) choices.push_back(std::move(c));
    if (choices.size() != 1) break;
    s = choices.front().result;
  }
  return std::nullopt;
}

}  // namespace Prove
