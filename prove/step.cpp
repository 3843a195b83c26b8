/*
 * Carries out one interactive proof step. The rule's instances are each tried on the structure,
 * those with equal results are merged into one choice, and the sorted choices are listed for the
 * user to pick from. The pick is then applied again, this time with the history, and the new
 * structure is written and returned.
 */
#include "prove/step.h"

#include <algorithm>
#include <string>

namespace Prove {

void Choice_set::add(Instance instance, Structure result) {
  // The index maps a result to its position in m_choices. A repeated result keeps its position but
  // takes over the latest instance.
  auto [at, fresh] = m_index.try_emplace(result, m_choices.size());
  if (fresh)
    m_choices.push_back(Choice{std::move(instance), std::move(result)});
  else
    m_choices[at->second].instance = std::move(instance);
}

std::vector<Choice> Choice_set::offer() && {
  // Sorting moves the choices, so the indexed positions would no longer hold.
  m_index.clear();
  std::stable_sort(m_choices.begin(), m_choices.end());
  return std::move(m_choices);
}

std::vector<Choice> prepare_choices(std::vector<Choice> choices) {
  Choice_set set;
  for (Choice& c : choices) set.add(std::move(c.instance), std::move(c.result));
  return std::move(set).offer();
}

std::optional<std::size_t> decimal_value(std::string_view text, std::size_t max) {
  if (text.empty()) return std::nullopt;
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    std::size_t digit = static_cast<std::size_t>(c - '0');
    // With max 12, "12" passes since 1 <= (12 - 2) / 10, but "13" fails since 1 > (12 - 3) / 10.
    // Checking digit > max first keeps the subtraction from wrapping.
    if (digit > max || value > (max - digit) / 10) return std::nullopt;  // past max, never past the type
    value = value * 10 + digit;
  }
  return value;
}

void print_choices(Console& io, std::size_t first, const std::vector<Choice>& choices) {
  for (const Choice& c : choices) {
    io.write("\n\n");
    io.write(std::to_string(first++));
    io.write(") ");
    io.write(c.result);
  }
  io.write("\n\n");
  io.flush();
}

Instance choose_instance(Console& io, const std::vector<Choice>& choices) {
  for (;;) {
    if (choices.empty()) {
      io.write("There are no instances of this rule.\n");
      io.flush();
      return no_instance();
    }
    io.write("\nI N S T A N C E S :");
    print_choices(io, 1, choices);
    if (choices.size() == 1) {
      io.write("Applying the only available instance.\n");
      return choices.front().instance;
    }
    io.write("\nWhich instance do you want to apply? ");
    std::optional<std::size_t> k = decimal_value(io.read_line(), choices.size());
    // A typed 0 passes decimal_value, so it is refused here before the subtraction could wrap.
    if (k && *k >= 1) return choices[*k - 1].instance;
    io.write("\nInvalid instance: please enter a valid choice.\n\n");
  }
}

std::vector<Choice> offered_choices(const Rule& rule, const Structure& s) {
  Choice_set set;
  rule.each_instance(s, [&](Instance&& instance) {
    Structure result = apply(rule, instance, s);
    set.add(std::move(instance), std::move(result));
  });
  return std::move(set).offer();
}

Structure step(Console& io, History& history, const Rule& rule, const Structure& s) {
  Instance chosen = choose_instance(io, offered_choices(rule, s));
  // With no instance the structure stays as it was and the history is not touched here.
  Structure next = chosen == no_instance() ? s : apply(rule, chosen, s, &history);
  io.write("\n");
  io.write(next);
  io.write("\n");
  return next;
}

}  // namespace Prove
