#include "rules/choices.h"

#include <algorithm>

namespace Prove {

void Choice_set::add(Instance instance, Structure result) {
  auto [at, fresh] = m_index.try_emplace(result, m_choices.size());
  if (fresh)
    m_choices.push_back(Choice{std::move(instance), std::move(result)});
  else
    m_choices[at->second].instance = std::move(instance);
}

std::vector<Choice> Choice_set::offer() && {
  m_index.clear();
  std::stable_sort(m_choices.begin(), m_choices.end());
  return std::move(m_choices);
}

std::vector<Choice> offered_choices(const Rule& rule, const Structure& s) {
  Choice_set set;
  rule.each_instance(s, [&](Instance&& instance) {
    Structure result = apply(rule, instance, s);
    set.add(std::move(instance), std::move(result));
  });
  return std::move(set).offer();
}

}  // namespace Prove
