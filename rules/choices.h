#pragma once

#include <cstddef>
#include <cstdint>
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
  using Remake = std::function<Structure(const Instance&)>;

  Choice_set() = default;
  // Keeps the results while they take no more than `most_nodes` nodes in all (counted whole, shared
  // parts too), and past that only their hashes: `remake` gives a result again from its instance
  // when a later result's hash meets it. A listing of many big results then holds none of them.
  explicit Choice_set(Remake remake, std::size_t most_nodes = 0)
      : m_remake(std::move(remake)), m_most_nodes(most_nodes), m_keeping(most_nodes > 0) {}

  void add(Instance instance, Structure result);
  // The survivors sorted by instance, then by result; without their results (the empty atom in
  // their place) when the set keeps none.
  std::vector<Choice> offer() &&;

 private:
  std::vector<Choice> m_choices;
  std::unordered_multimap<std::size_t, std::size_t> m_index;  // a result's hash -> its place in m_choices
  Remake m_remake;
  std::size_t m_most_nodes = SIZE_MAX, m_nodes = 0;  // of the results kept: the most, and those now
  bool m_keeping = true;                             // whether the results are kept
};

bool has_result(const Choice& c);  // false for a choice whose result the listing let go

// What a step with the rule lists. `each`, when given, is called before each instance is weighed and
// before each is applied: a caller with a time limit stops a long listing by throwing from it.
std::vector<Choice> offered_choices(const Rule& rule, const Structure& s, const std::function<void()>& each = {});
// The instances of those choices, in the same order, results made only where needed to tell equal
// ones apart (rules/numbering.h) and then let go: for a caller that needs a few results at a time,
// on structures whose whole listing would take more memory than there is.
std::vector<Instance> offered_instances(const Rule& rule, const Structure& s, const std::function<void()>& each = {});
// The choices, their results kept while they take no more than `most_nodes` nodes in all; past
// that, none (see has_result()), for the caller to make again one at a time.
std::vector<Choice> offered_choices_within(const Rule& rule, const Structure& s, std::size_t most_nodes);

}  // namespace Prove
