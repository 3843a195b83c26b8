#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/history.h"
#include "rules/path.h"
#include "types/structure.h"

namespace Prove {

using Types::Structure;

struct Position {  // a place in a structure and what stands there
  Path path;
  Structure structure;
  friend std::strong_ordering operator<=>(const Position&, const Position&) = default;
  friend bool operator==(const Position&, const Position&) = default;
};

struct Instance {  // where a rule applies: two places, compared place by place
  Position first;
  Position second;
  friend std::strong_ordering operator<=>(const Instance&, const Instance&) = default;
  friend bool operator==(const Instance&, const Instance&) = default;
};
using AiInstance = Instance;    // first: the earlier atom; second: its complement later in the same par
using DlisInstance = Instance;  // first: the element R that moves; second: the element x of a times it joins
using UnitInstance = Instance;  // first: the unit removed; second: the empty place

Position empty_position();  // the empty path and the atom with the empty name

using Emit = std::function<void(Instance&&)>;

// All an instance's result depends on, for a rule whose normalising ends with the sort: the list it
// rewrites (its path) and the two structures taken from it or put into it, by value. The sort makes
// the positions they stood at irrelevant, so instances with equal keys give equal results.
struct Result_key {
  Path list;
  Structure first, second;
  friend bool operator==(const Result_key&, const Result_key&) = default;
};

// The key of an instance that rewrites the list holding `place` (one of its two places).
Result_key key_in_list_of(const Position& place, const Instance& instance);

struct Result_key_hash {
  std::size_t operator()(const Result_key& key) const;
};

// What takes the place of one element in a rewrite, by unordered hash (Structure::unordered_hash()):
// one element, or the `count` elements of a list spliced in, whose hashes add up to `sum`.
struct Unordered_part {
  std::uint64_t sum;
  std::size_t count;
};
Unordered_part one_element(std::size_t unordered_hash);
Unordered_part spliced(const Structure& list);  // its elements, in the list that holds it
// The unordered hash of s once the element at the first `length` positions of `path` (s itself for
// none) gives way to `part`, and nothing else changes but the counts and sums of the lists above
// it: for a result whose normalising acts only there.
std::size_t unordered_hash_after(const Structure& s, const Path& path, std::size_t length, Unordered_part part);

struct Unit_removal {  // what a unit rule removes: each `unit` that is an element of a list of kind `list`
  Types::Kind list;
  std::string_view unit;
};

// One rule: how its instances are found and how one rewrites the structure before normalising.
struct Rule {
  std::string_view label;  // the history label: "ai", "dlis", "u1", "u2"
  void (*each_instance)(const Structure& s, const Emit& emit);  // every instance of s, in the rule's order
  Structure (*rewrite)(const Instance& instance, const Structure& s);
  bool sorts;  // whether normalising ends with the sort
  Result_key (*key)(const Instance& instance);  // for a rule that sorts; none for one whose results keep the order
  bool (*offers)(const Instance& instance, const Structure& s);  // whether each_instance lists this one
  // For a rule that sorts: the unordered hash of the result, made without making it, on a structure
  // where normalising has nothing to do (no singleton, no par in a par, no times in a times) before
  // the rewrite.
  std::size_t (*unordered_result)(const Instance& instance, const Structure& s);
  const Unit_removal* removes;  // for a unit rule, what each_instance finds; none for the others
};

extern const Rule ai_rule;    // [ a | -a | R ]  ->  [ 1 | R ]
extern const Rule dlis_rule;  // [ R | ( x * y ) | z ]  ->  [ ( [ R | x ] * y ) | z ], where R interacts with x
extern const Rule u1_rule;    // [ bot | R ]  ->  R
extern const Rule u2_rule;    // ( 1 * R )  ->  R

std::vector<Instance> instances(const Rule& rule, const Structure& s);  // every instance, in the rule's order
// The first of them, the walk ending there: on a deep chain the paths of all of them come to its
// depth squared, and on a wide list their count times the list.
std::optional<Instance> first_instance(const Rule& rule, const Structure& s);
// Whether instances(rule, s) lists this instance: asked of it alone, without walking all of s.
bool offers(const Rule& rule, const Instance& instance, const Structure& s);

// The element at a path and the kind of the list holding it; nothing where the path leads nowhere.
struct Placed {
  Structure element;
  Types::Kind list;
};
std::optional<Placed> placed_at(const Structure& s, const Path& path);
// The rewritten, normalised structure; recorded under the rule's label when a history is given.
Structure apply(const Rule& rule, const Instance& instance, const Structure& s, History* record = nullptr);

}  // namespace Prove
