#include "rules/choices.h"

#include <algorithm>

#include "rules/numbering.h"

namespace Prove {

void Choice_set::add(Instance instance, Structure result) {
  std::size_t hash = result.hash();
  for (auto [at, end] = m_index.equal_range(hash); at != end; ++at) {
    Choice& earlier = m_choices[at->second];
    if ((m_keeping ? earlier.result : m_remake(earlier.instance)) == result) {
      earlier.instance = std::move(instance);
      return;
    }
  }
  if (m_keeping && (m_nodes += result.size()) > m_most_nodes) {  // from now on, none is kept
    m_keeping = false;
    for (Choice& c : m_choices) c.result = Structure{};
  }
  m_index.emplace(hash, m_choices.size());
  m_choices.push_back(Choice{std::move(instance), m_keeping ? std::move(result) : Structure{}});
}

bool has_result(const Choice& c) { return !(c.result.is_atom() && c.result.name().empty()); }

std::vector<Choice> Choice_set::offer() && {
  m_index.clear();
  std::stable_sort(m_choices.begin(), m_choices.end());
  return std::move(m_choices);
}

namespace {

// Of each group of instances with equal keys, the last one, and its place in the rule's order.
std::vector<std::pair<std::size_t, Instance>> last_of_each_group(const Rule& rule, const Structure& s,
                                                                 const std::function<void()>& each) {
  std::vector<std::pair<std::size_t, Instance>> last;
  std::unordered_map<Result_key, std::size_t, Result_key_hash> group;  // key -> place in `last`
  std::size_t order = 0;
  rule.each_instance(s, [&](Instance&& instance) {
    if (each) each();
    auto [at, fresh] = group.try_emplace(rule.key(instance), last.size());
    if (fresh)
      last.emplace_back(order, std::move(instance));
    else
      last[at->second] = {order, std::move(instance)};
    ++order;
  });
  std::sort(last.begin(), last.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return last;
}

// A rule with a key previews one instance of each group, added in the order of the groups' last
// instances, so that of equal results from different groups the set keeps the last, as it would.
void list_into(Choice_set& set, const Rule& rule, const Structure& s, const std::function<void()>& each) {
  auto add = [&](Instance&& instance) {
    if (each) each();
    Structure result = apply(rule, instance, s);
    set.add(std::move(instance), std::move(result));
  };
  if (rule.key)
    for (auto& [order, instance] : last_of_each_group(rule, s, each)) add(std::move(instance));
  else
    rule.each_instance(s, add);
}

}  // namespace

std::vector<Choice> offered_choices(const Rule& rule, const Structure& s, const std::function<void()>& each) {
  Choice_set set;
  list_into(set, rule, s, each);
  return std::move(set).offer();
}

std::vector<Choice> offered_choices_within(const Rule& rule, const Structure& s, std::size_t most_nodes) {
  Choice_set set([&](const Instance& instance) { return apply(rule, instance, s); }, most_nodes);
  list_into(set, rule, s, {});
  return std::move(set).offer();
}

std::vector<Instance> offered_instances(const Rule& rule, const Structure& s, const std::function<void()>& each) {
  return listed_instances(rule, s, each);
}

}  // namespace Prove
