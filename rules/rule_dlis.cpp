#include <algorithm>
#include <optional>
#include <span>

#include "rules/atoms.h"
#include "rules/rules.h"

namespace Prove {

using Types::Kind;

namespace {

// What one list walked in par mode learns of its elements as moves are tried. Only the smaller
// side of a question is walked for its atoms (once, and kept); the larger side is asked through the
// places of the whole structure, so a chain of pars and times a million levels deep is not walked
// again at every level, and a small R finds the elements of a long times it interacts with by
// looking up where its duals stand, not by asking each element in turn.
class Par_list {
 public:
  Par_list(const Types::List& list, std::size_t number, const Atom_places& places)
      : m_places(places), m_elements(list.to_vector()), m_number(list.size()), m_atoms(list.size()),
        m_inside(list.size()) {
    for (std::size_t i = 0, next = number + 1; i < list.size(); next += m_elements[i++].size()) m_number[i] = next;
    for (std::size_t i = 0; i < m_elements.size(); ++i)
      if (m_elements[i].kind() == Kind::Times) m_times.push_back(i);
  }

  const Structure& operator[](std::size_t i) const { return m_elements[i]; }
  std::size_t size() const { return m_elements.size(); }
  // The positions of the times after position i, in order: a long list holding few is not walked
  // again for each of its elements.
  std::span<const std::size_t> times_after(std::size_t i) const {
    auto from = static_cast<std::size_t>(std::upper_bound(m_times.begin(), m_times.end(), i) - m_times.begin());
    return std::span<const std::size_t>(m_times.data() + from, m_times.size() - from);
  }

  // The positions, in order, of the elements of the times at `target` that the element at `mover`
  // interacts with.
  // The span lasts until the next call.
  std::span<const std::size_t> partners(std::size_t mover, std::size_t target) {
    const Structure& r = m_elements[mover];
    Times& t = inside(target);
    std::vector<std::size_t>& out = m_partners;
    out.clear();
    if (r.size() > t.elements.size()) {
      for (std::size_t k = 0; k < t.elements.size(); ++k)
        if (interacts(mover, t, k)) out.push_back(k);
      return out;
    }
    std::size_t first = m_number[target] + 1, last = m_number[target] + m_elements[target].size();
    for (const Structure& a : r.is_atom() ? std::span<const Structure>(&r, 1) : std::span<const Structure>(atoms(mover)))
      for (std::span<const std::size_t> at : m_places.places_of_duals_of(a)) {
        for (auto q = std::lower_bound(at.begin(), at.end(), first); q != at.end() && *q < last;) {
          std::size_t k = static_cast<std::size_t>(std::upper_bound(t.number.begin(), t.number.end(), *q) - t.number.begin()) - 1;
          out.push_back(k);
          q = std::lower_bound(q, at.end(), t.number[k] + t.elements[k].size());  // on to the next element
        }
      }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

 private:
  struct Times {  // the elements of a times of the list, their numbers and their duals when gathered
    std::vector<Structure> elements;
    std::vector<std::size_t> number;
    std::vector<std::optional<std::vector<Structure>>> duals;
  };

  // Whether R interacts with the k-th element x of the times.
  bool interacts(std::size_t mover, Times& t, std::size_t k) {
    const Structure& r = m_elements[mover];
    const Structure& x = t.elements[k];
    if (r.size() <= x.size()) {
      const std::vector<Structure>& own = atoms(mover);
      return std::any_of(own.begin(), own.end(), [&](const Structure& a) { return m_places.holds_dual_of(a, t.number[k], x.size()); });
    }
    if (!t.duals[k]) t.duals[k] = dual_atoms_of(x);
    return std::any_of(t.duals[k]->begin(), t.duals[k]->end(),
                       [&](const Structure& d) { return m_places.holds(d, m_number[mover], r.size()); });
  }

  const std::vector<Structure>& atoms(std::size_t mover) {
    if (!m_atoms[mover]) m_atoms[mover] = atoms_of(m_elements[mover]);
    return *m_atoms[mover];
  }

  Times& inside(std::size_t target) {
    if (!m_inside[target]) {
      Times t{m_elements[target].elements().to_vector(), {}, {}};
      for (std::size_t k = 0, next = m_number[target] + 1; k < t.elements.size(); next += t.elements[k++].size())
        t.number.push_back(next);
      t.duals.resize(t.elements.size());
      m_inside[target] = std::move(t);
    }
    return *m_inside[target];
  }

  const Atom_places& m_places;
  std::vector<Structure> m_elements;
  std::vector<std::size_t> m_number;                           // each element's preorder number
  std::vector<std::optional<std::vector<Structure>>> m_atoms;  // by position, once gathered
  std::vector<std::optional<Times>> m_inside;                  // by position of a times, once asked
  std::vector<std::size_t> m_times;                            // the positions of the times, ascending
  std::vector<std::size_t> m_partners;                         // partners()'s last answer
};

// The element at `mover` joins each element of the times at `target` that it interacts with.
void moves(Par_list& list, const Path& prefix, std::size_t mover, std::size_t target, const Emit& emit) {
  for (std::size_t k : list.partners(mover, target)) {
    Path to;
    to.reserve(prefix.size() + 2);
    to.assign(prefix.begin(), prefix.end());
    to.push_back(static_cast<std::int64_t>(target) + 1);
    to.push_back(static_cast<std::int64_t>(k) + 1);
    emit(Instance{{extended(prefix, mover), list[mover]}, {std::move(to), list[target].elements()[k]}});
  }
}

// Moves need a par holding a times and another element that is not a par; without them the atoms
// are not gathered.
bool has_moves(const Structure& compound) {
  const auto& list = compound.elements();
  auto is_times = [](const Structure& e) { return e.kind() == Kind::Times; };
  auto is_mover = [](const Structure& e) { return e.kind() != Kind::Par; };
  return compound.kind() == Kind::Par && std::any_of(list.begin(), list.end(), is_times) &&
         std::count_if(list.begin(), list.end(), is_mover) >= 2;
}

// Each element's own moves come before what is found inside it. A par directly in a par-mode list
// is never a partner; its list is walked in par mode like that of any par.
void each_dlis(const Structure& s, const Emit& emit) {
  std::optional<Atom_places> places;  // gathered when the first list with moves is met
  std::size_t entering = 0;           // the preorder number of the compound the walk enters next
  for_each_list(s, [&](const Structure& compound, const Path& prefix) {
    std::size_t number = entering;
    std::optional<Par_list> known;
    if (has_moves(compound)) {
      if (!places) places.emplace(s);
      known.emplace(compound.elements(), number, *places);
    }
    return [&, next = number + 1, known = std::move(known)](std::size_t i) mutable {
      entering = next;  // the walk enters the element after this
      next += compound.elements()[i].size();
      if (!known) return;
      Par_list& list = *known;
      if (list[i].kind() == Kind::Par) return;
      for (std::size_t j : list.times_after(i)) moves(list, prefix, i, j, emit);  // forward moves of the element
      if (list[i].kind() == Kind::Times)
        for (std::size_t j = i + 1; j < list.size(); ++j)  // later elements move into it
          if (list[j].kind() != Kind::Par) moves(list, prefix, j, i, emit);
    };
  });
}

// [ R | ( x * y ) ]  ->  [ ( [ R | x ] * y ) ]: R goes, [ R | x ] takes x's place.
Structure rewrite_dlis(const Instance& instance, const Structure& s) {
  Structure joined = Structure::par({instance.first.structure, instance.second.structure});
  return remove_at(instance.first.path, replace_at(instance.second.path, s, joined));
}

// R, not a par, in a par's list, and x in a times of the same list that R interacts with.
bool offers_dlis(const Instance& instance, const Structure& s) {
  const Path& pr = instance.first.path;
  const Path& px = instance.second.path;
  if (pr.empty() || px.size() != pr.size() + 1 || !std::equal(pr.begin(), pr.end() - 1, px.begin()) ||
      pr.back() == px[pr.size() - 1])
    return false;
  std::optional<Placed> r = placed_at(s, pr), x = placed_at(s, px);
  return r && x && r->list == Kind::Par && r->element.kind() != Kind::Par && x->list == Kind::Times &&
         r->element == instance.first.structure && x->element == instance.second.structure &&
         meet(atoms_of(r->element), dual_atoms_of(x->element));
}

// The times joined, and R and x by value: which of their equals in their lists they are does not matter.
Result_key key_dlis(const Instance& instance) { return key_in_list_of(instance.second, instance); }

// [ R | ( x * y ) | z ]  ->  [ ( [ R | x ] * y ) | z ], a par x spliced into [ R | x ]; and
// [ R | ( x * y ) ]  ->  ( [ R | x ] * y ), spliced into the times above.
std::size_t unordered_dlis(const Instance& instance, const Structure& s) {
  const Structure& r = instance.first.structure;
  const Structure& x = instance.second.structure;
  std::size_t at = instance.first.path.size() - 1;  // the par's path: R's but the last position
  const Structure& list = element_at(s, instance.first.path, at);
  const Structure& times = element_at(s, instance.second.path, at + 1);
  Unordered_part with_x = x.kind() == Kind::Par ? spliced(x) : one_element(x.unordered_hash());
  std::size_t joined = Types::unordered_hash_of(Kind::Par, with_x.sum + r.unordered_hash(), with_x.count + 1);
  Unordered_part grown{times.elements().unordered_sum() - x.unordered_hash() + joined, times.elements().size()};
  if (list.elements().size() > 2) {
    std::uint64_t sum = list.elements().unordered_sum() - r.unordered_hash() - times.unordered_hash() +
                        Types::unordered_hash_of(Kind::Times, grown.sum, grown.count);
    return unordered_hash_after(s, instance.first.path, at,
                                one_element(Types::unordered_hash_of(Kind::Par, sum, list.elements().size() - 1)));
  }
  if (at == 0) return Types::unordered_hash_of(Kind::Times, grown.sum, grown.count);
  return unordered_hash_after(s, instance.first.path, at, grown);
}

}  // namespace

const Rule dlis_rule{"dlis", each_dlis, rewrite_dlis, true, key_dlis, offers_dlis, unordered_dlis, nullptr};

}  // namespace Prove
