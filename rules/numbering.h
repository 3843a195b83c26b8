#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "rules/rules.h"

namespace Prove {

// The dialogue's listing of a rule (offered_choices()) told from its instances, without making
// every result. Instances known to give one result are taken as one group: those of a rule that
// sorts with one key, those of a unit rule removing one of a run of equal units. A group's result
// is then told by its unordered hash, made from the cached hashes along the rewritten path, or
// without a hash where no other result can equal it (a unit rule's in a list of three or more, on a
// structure normalising leaves alone). Results are made only where hashes meet, and compared.
struct Listed_place {
  std::size_t number = 0;   // the choice's number from 1; 0 when the listing has none with that result
  std::size_t offered = 0;  // how many choices the listing holds
};

// The place in the listing of the choice whose result is the instance's. `each` is called before
// each instance is weighed and before each result is made.
Listed_place listed_place(const Rule& rule, const Instance& instance, const Structure& s,
                          const std::function<void()>& each = {});
// The instances of the listing, in its order.
std::vector<Instance> listed_instances(const Rule& rule, const Structure& s, const std::function<void()>& each = {});

}  // namespace Prove
