/*
 * Holds what the rules share: running a rule's search, testing and applying one instance, and
 * predicting a result's hash. An instance found by the search goes to apply(), which rewrites,
 * normalises and then records. For rules that sort, keys and unordered hashes let results be
 * compared without building them.
 */
#include "rules/rules.h"

#include "rules/canonical.h"

namespace Prove {

std::size_t Result_key_hash::operator()(const Result_key& key) const {
  std::size_t h = key.first.hash() * 31 + key.second.hash();
  for (std::int64_t p : key.list) h = h * 1000003 + static_cast<std::size_t>(p);
  return h;
}

Result_key key_in_list_of(const Position& place, const Instance& instance) {
  // The path must not be empty, as its last position is dropped: a place at 3, 1 gives the list at
  // 3.
  return {Path(place.path.begin(), place.path.end() - 1), instance.first.structure, instance.second.structure};
}

Unordered_part one_element(std::size_t unordered_hash) { return {unordered_hash, 1}; }
Unordered_part spliced(const Structure& list) { return {list.elements().unordered_sum(), list.elements().size()}; }

namespace {

// Swaps the child's hash for the part's sum on the way back up; unsigned wrap-around keeps the
// subtraction exact. Only the lowest list can change its count: 3 elements with a part of 2
// spliced in become 3 - 1 + 2 = 4. Above it each list swaps one element for one.
Unordered_part part_after(const Structure& node, const Path& path, std::size_t depth, std::size_t length, Unordered_part part) {
  if (depth == length) return part;
  const Structure& child = node.elements()[static_cast<std::size_t>(path[depth] - 1)];
  Unordered_part inner = part_after(child, path, depth + 1, length, part);
  std::uint64_t sum = node.elements().unordered_sum() - child.unordered_hash() + inner.sum;
  return one_element(Types::unordered_hash_of(node.kind(), sum, node.elements().size() - 1 + inner.count));
}

}  // namespace

std::size_t unordered_hash_after(const Structure& s, const Path& path, std::size_t length, Unordered_part part) {
  return part_after(s, path, 0, length, part).sum;
}

Position empty_position() { return Position{{}, Structure::atom("")}; }

std::vector<Instance> instances(const Rule& rule, const Structure& s) {
  std::vector<Instance> out;
  rule.each_instance(s, [&](Instance&& instance) { out.push_back(std::move(instance)); });
  return out;
}

std::optional<Instance> first_instance(const Rule& rule, const Structure& s) {
  struct Found {};
  std::optional<Instance> first;
  try {
    rule.each_instance(s, [&](Instance&& instance) {
      first = std::move(instance);
      // Emit returns nothing, so throwing is how the walk is stopped; the instance is stored
      // before that.
      throw Found{};
    });
  } catch (const Found&) {
  }
  return first;
}

bool offers(const Rule& rule, const Instance& instance, const Structure& s) { return rule.offers(instance, s); }

std::optional<Placed> placed_at(const Structure& s, const Path& path) {
  if (path.empty()) return std::nullopt;
  Structure list = s;
  for (std::size_t d = 0;; ++d) {
    // Checked before indexing, so 0, a position past the end or a path going on below an atom
    // gives nothing.
    if (list.is_atom() || path[d] < 1 || static_cast<std::size_t>(path[d]) > list.elements().size()) return std::nullopt;
    const Structure& e = list.elements()[static_cast<std::size_t>(path[d] - 1)];
    if (d + 1 == path.size()) return Placed{e, list.kind()};
    list = e;
  }
}

Structure apply(const Rule& rule, const Instance& instance, const Structure& s, History* record) {
  Structure r = normalise(rule.rewrite(instance, s), rule.sorts);
  if (record) record_step(*record, std::string(rule.label), r);
  return r;
}

}  // namespace Prove
