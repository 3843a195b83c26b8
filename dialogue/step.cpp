#include "dialogue/step.h"

#include <string>

namespace Prove {

std::optional<std::size_t> decimal_value(std::string_view text, std::size_t max) {
  if (text.empty()) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    std::size_t digit = static_cast<std::size_t>(c - '0');
    if (digit > max || value > (max - digit) / 10) return std::nullopt;  // past max, never past the type
    value = value * 10 + digit;
  }
  return value;
}

namespace {

// The results a listing keeps, in nodes counted whole: a listing of results beyond that (a dlis on a
// structure nested thousands deep, each result a new path down it) keeps none, and each is made
// again as it is written, which on a chain 8,000 deep takes 2 GB instead of 10 GB.
constexpr std::size_t listing_nodes = std::size_t{1} << 24;

}  // namespace

void print_choices(Console& io, std::size_t first, const std::vector<Choice>& choices, const Remake& remake) {
  for (const Choice& c : choices) {
    io.write("\n\n");
    io.write(std::to_string(first++));
    io.write(") ");
    io.write(has_result(c) ? c.result : remake(c.instance));
  }
  io.write("\n\n");
  io.flush();  // a long listing shows before a long rewrite, not only at the next read
}

std::optional<Instance> choose_instance(Console& io, const std::vector<Choice>& choices, const Remake& remake) {
  for (;;) {
    if (choices.empty()) {
      io.write("There are no instances of this rule.\n");
      return std::nullopt;
    }
    io.write("\nI N S T A N C E S :");
    print_choices(io, 1, choices, remake);
    if (choices.size() == 1) {
      io.write("Applying the only available instance.\n");
      return choices.front().instance;
    }
    io.write("\nWhich instance do you want to apply? ");
    std::optional<std::size_t> k = decimal_value(io.read_line(), choices.size());
    if (k && *k >= 1) return choices[*k - 1].instance;
    io.write("\nInvalid instance: please enter a valid choice.\n\n");
  }
}

Structure step(Console& io, History& history, const Rule& rule, const Structure& s) {
  auto remake = [&](const Instance& instance) { return apply(rule, instance, s); };
  std::optional<Instance> chosen = choose_instance(io, offered_choices_within(rule, s, listing_nodes), remake);
  Structure next = chosen ? apply(rule, *chosen, s, &history) : s;
  io.write("\n");
  io.write(next);
  io.write("\n");
  return next;
}

}  // namespace Prove
