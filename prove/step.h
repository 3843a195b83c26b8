#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "prove/console.h"
#include "prove/history.h"
#include "prove/rules.h"

namespace Prove {

struct Choice {  // an instance and the structure it gives
  Instance instance;
  Structure result;
  friend std::strong_ordering operator<=>(const Choice&, const Choice&) = default;
  friend bool operator==(const Choice&, const Choice&) = default;
};

// Gathers choices one at a time, keeping of equal results only the last one added, so that a rule
// with a million instances giving one result holds one result. Equal results are found by hash.
class Choice_set {
 public:
  void add(Instance instance, Structure result);
  std::vector<Choice> offer() &&;  // the survivors sorted by instance, then by result

 private:
  std::vector<Choice> m_choices;
  std::unordered_map<Structure, std::size_t, Types::Structure_hash> m_index;  // result -> place in m_choices
};

std::vector<Choice> prepare_choices(std::vector<Choice> choices);                  // drop earlier equal results, sort
std::vector<Choice> offered_choices(const Rule& rule, const Structure& s);         // what a step with the rule lists
Instance choose_instance(Console& io, const std::vector<Choice>& choices);          // the instance picked, or no_instance()
void print_choices(Console& io, std::size_t first, const std::vector<Choice>& choices);  // "\n\n1) ..." per choice
std::optional<std::size_t> decimal_value(std::string_view text, std::size_t max);  // digits only, at most max

// One interactive step with a rule: list the distinct results, let the user pick, apply and record it.
Structure step(Console& io, History& history, const Rule& rule, const Structure& s);

}  // namespace Prove
