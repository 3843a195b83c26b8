#include "rules/numbering.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace Prove {

namespace {

constexpr std::size_t none = SIZE_MAX;

struct Group {        // instances known to give one result
  Instance last;      // the last of them in the rule's order: the one the listing keeps
  std::size_t order;  // its place in that order
};

// Normalising a result of s has nothing to do but around the rewrite.
bool is_settled(const Structure& s) {
  return !(s.shape() & (Types::shape_singleton | Types::shape_par_in_par | Types::shape_times_in_times));
}

// The unit rules' next instance in the same list, one place on: removing either unit of such a run
// leaves the same list.
bool follows_in_list(const Instance& earlier, const Instance& later) {
  const Path& p = earlier.first.path;
  const Path& q = later.first.path;
  return p.size() == q.size() && p.back() + 1 == q.back() && std::equal(p.begin(), p.end() - 1, q.begin());
}

// How many elements the list holding the element at `path` has.
std::size_t holding_size(const Structure& s, const Path& path) {
  if (path.size() == 1) return s.elements().size();
  return placed_at(s, Path(path.begin(), path.end() - 1))->element.elements().size();
}

struct Listing {
  std::vector<Instance> listed;  // the listing's instances, in its order
  std::size_t asked = none;      // the place there of the asked instance's choice
};

// The instances of s in groups, in the order of each group's last instance.
std::vector<Group> groups_of(const Rule& rule, const Structure& s, const std::function<void()>& each,
                             const Instance* asked, std::size_t& asked_group) {
  std::vector<Group> groups;
  std::unordered_map<Result_key, std::size_t, Result_key_hash> by_key;
  std::size_t order = 0;
  rule.each_instance(s, [&](Instance&& instance) {
    if (each) each();
    std::size_t g = groups.size();
    if (rule.key)
      g = by_key.try_emplace(rule.key(instance), groups.size()).first->second;
    else if (!groups.empty() && follows_in_list(groups.back().last, instance))
      g = groups.size() - 1;
    if (asked && asked_group == none && instance == *asked) asked_group = g;
    if (g == groups.size())
      groups.push_back({std::move(instance), order});
    else
      groups[g] = {std::move(instance), order};
    ++order;
  });
  return groups;
}

// Groups with equal results made one class, each named by its latest group. A unit rule's group in
// a list of three or more, on a settled structure, is a class alone: its result is s with that list
// one shorter, which no other removal gives (another list would differ in size somewhere). The
// others meet by hash, and where hashes meet their results are made and compared.
Listing listing(const Rule& rule, const Structure& s, const std::function<void()>& each, const Instance* asked) {
  std::size_t asked_group = none;
  std::vector<Group> groups = groups_of(rule, s, each, asked, asked_group);
  bool settled = is_settled(s);
  auto result_of = [&](std::size_t g) {
    if (each) each();
    return apply(rule, groups[g].last, s);
  };
  std::vector<std::size_t> class_of(groups.size(), none), latest;  // per group its class; per class its latest group
  auto open_class = [&](std::size_t g) {
    class_of[g] = latest.size();
    latest.push_back(g);
  };
  std::unordered_map<std::size_t, std::vector<std::size_t>> by_hash;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!rule.key && settled && holding_size(s, groups[g].last.first.path) > 2) {
      open_class(g);
      continue;
    }
    by_hash[rule.unordered_result && settled ? rule.unordered_result(groups[g].last, s) : result_of(g).hash()].push_back(g);
  }
  for (auto& [hash, met] : by_hash) {
    if (met.size() == 1) {
      open_class(met.front());
      continue;
    }
    std::vector<std::pair<std::size_t, Structure>> results;  // per class met here: the class, its result
    for (std::size_t g : met) {
      Structure r = result_of(g);
      auto same = std::find_if(results.begin(), results.end(), [&](const auto& c) { return c.second == r; });
      if (same == results.end()) {
        open_class(g);
        results.emplace_back(class_of[g], std::move(r));
      } else {
        class_of[g] = same->first;
        if (groups[g].order > groups[latest[same->first]].order) latest[same->first] = g;
      }
    }
  }
  std::vector<std::size_t> sorted(latest.size());
  std::iota(sorted.begin(), sorted.end(), 0);
  std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) { return groups[latest[a]].last < groups[latest[b]].last; });
  Listing out;
  for (std::size_t c : sorted) {
    if (asked_group != none && class_of[asked_group] == c) out.asked = out.listed.size();
    out.listed.push_back(std::move(groups[latest[c]].last));
  }
  return out;
}

}  // namespace

Listed_place listed_place(const Rule& rule, const Instance& instance, const Structure& s, const std::function<void()>& each) {
  Listing l = listing(rule, s, each, &instance);
  return {l.asked == none ? 0 : l.asked + 1, l.listed.size()};
}

std::vector<Instance> listed_instances(const Rule& rule, const Structure& s, const std::function<void()>& each) {
  return listing(rule, s, each, nullptr).listed;
}

}  // namespace Prove
