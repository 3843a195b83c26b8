#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "rules/atoms.h"
#include "rules/rules.h"

namespace Prove {

using Types::Kind;

namespace {

// Where the atoms of one list stand, by kind and name, in increasing position.
class Atom_index {
 public:
  explicit Atom_index(const Types::List& list) {
    for (std::size_t j = 0; j < list.size(); ++j)
      if (list[j].is_atom()) m_at.add(list[j].kind() == Kind::Atom, list[j].name(), j);
    m_at.seal();
  }
  // The positions after i of the atoms complementary to x, in increasing order.
  std::vector<std::size_t> partners(const Structure& x, std::size_t i) const {
    bool positive = x.kind() == Kind::Atom;
    std::span<const std::size_t> out = after(!positive, x.name(), i);
    if (positive && Types::is_unit_name(x.name())) {
      std::span<const std::size_t> units = after(true, x.name() == Types::one_name ? Types::bot_name : Types::one_name, i);
      std::vector<std::size_t> both;
      std::merge(out.begin(), out.end(), units.begin(), units.end(), std::back_inserter(both));
      return both;
    }
    return {out.begin(), out.end()};
  }

 private:
  std::span<const std::size_t> after(bool positive, std::string_view name, std::size_t i) const {
    std::span<const std::size_t> at = m_at.of(positive, name);
    return at.subspan(static_cast<std::size_t>(std::upper_bound(at.begin(), at.end(), i) - at.begin()));
  }
  Name_places m_at;
};

// Pairs the atoms of each par's own list, depth first, left to right.
void each_ai(const Structure& s, const Emit& emit) {
  for_each_list(s, [&](const Structure& compound, const Path& prefix) {
    std::optional<Atom_index> index;
    if (compound.kind() == Kind::Par) index.emplace(compound.elements());
    return [&, index = std::move(index)](std::size_t i) {
      const auto& list = compound.elements();
      if (!index || list[i].is_compound()) return;
      for (std::size_t j : index->partners(list[i], i))
        emit(Instance{{extended(prefix, i), list[i]}, {extended(prefix, j), list[j]}});
    };
  });
}

// [ x | y | R ]  ->  [ 1 | R ]: x becomes the unit, y goes.
Structure rewrite_ai(const Instance& instance, const Structure& s) {
  return remove_at(instance.second.path, replace_at(instance.first.path, s, Types::one()));
}

// Two atoms of one par's list, the first before the second, that Atom_index pairs.
bool offers_ai(const Instance& instance, const Structure& s) {
  const Path& p = instance.first.path;
  const Path& q = instance.second.path;
  if (p.empty() || q.size() != p.size() || !std::equal(p.begin(), p.end() - 1, q.begin()) || p.back() >= q.back()) return false;
  std::optional<Placed> x = placed_at(s, p), y = placed_at(s, q);
  if (!x || !y || x->list != Kind::Par || !x->element.is_atom() || !y->element.is_atom() ||
      x->element != instance.first.structure || y->element != instance.second.structure)
    return false;
  const Structure& a = x->element;
  const Structure& b = y->element;
  if (b.kind() != a.kind()) return b.name() == a.name();
  return (is_one(a) && is_bot(b)) || (is_bot(a) && is_one(b));
}

// The pair's list and the two atoms: which of their equals in that list they are does not matter.
Result_key key_ai(const Instance& instance) { return key_in_list_of(instance.first, instance); }

// [ x | y | R ]  ->  [ 1 | R ], and [ x | y ]  ->  1 in the list above.
std::size_t unordered_ai(const Instance& instance, const Structure& s) {
  std::size_t at = instance.first.path.size() - 1;  // the list's path: the atoms' but the last position
  const Structure& list = element_at(s, instance.first.path, at);
  std::size_t one = Types::one().unordered_hash();
  if (list.elements().size() == 2) return unordered_hash_after(s, instance.first.path, at, one_element(one));
  std::uint64_t sum = list.elements().unordered_sum() - instance.first.structure.unordered_hash() -
                      instance.second.structure.unordered_hash() + one;
  return unordered_hash_after(s, instance.first.path, at,
                              one_element(Types::unordered_hash_of(Kind::Par, sum, list.elements().size() - 1)));
}

}  // namespace

const Rule ai_rule{"ai", each_ai, rewrite_ai, true, key_ai, offers_ai, unordered_ai, nullptr};

}  // namespace Prove
