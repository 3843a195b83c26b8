#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

#include "rules/rules.h"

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

// What a step with the rule lists. `each`, when given, is called before each instance is weighed and
// before each is applied: a caller with a time limit stops a long listing by throwing from it.
std::vector<Choice> offered_choices(const Rule& rule, const Structure& s, const std::function<void()>& each = {});

}  // namespace Prove
