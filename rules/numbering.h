#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "rules/rules.h"

namespace Prove {

// The dialogue's listing of a rule (offered_choices()) told from its instances, without making
// every result. Instances known to give one result are taken as one group: a sorting rule's of one
// key; a unit rule's removing one of a run of equal units, in its list or, on a structure typed with
// nesting, in the normal form. On a settled structure (nothing for normalising to do) a unit rule's
// runs are read a chunk at a time, and one in a list of three or more gives a result no other gives.
// The other groups meet by hash: a sorting rule's by the unordered hash of its result, told from the
// cached hashes along the rewritten path. Results are made only where hashes meet, and compared.
struct Listed_place {
  std::size_t number = 0;   // the choice's number from 1; 0 when the listing has none with that result
  std::size_t offered = 0;  // how many choices the listing holds
};

// The place in the listing of the choice whose result is the instance's. `each` is called as the
// instances are weighed (before each, or each chunk of a list read at once) and before each result
// is made.
Listed_place listed_place(const Rule& rule, const Instance& instance, const Structure& s,
                          const std::function<void()>& each = {});
// The instances of the listing, in its order.
std::vector<Instance> listed_instances(const Rule& rule, const Structure& s, const std::function<void()>& each = {});

}  // namespace Prove
