#include <algorithm>
#include <optional>

#include "rules/atoms.h"
#include "rules/rules.h"

namespace Prove {

using Types::Kind;

namespace {

// What one list walked in par mode learns of its elements as moves are tried. Of each question,
// does R interact with x, only the smaller side's atoms are gathered (once, and kept); the larger
// side is asked through the places of the whole structure, so a chain of pars and times a million
// levels deep is not walked again at every level.
class Par_list {
 public:
  Par_list(const Types::List& list, std::size_t number, const Atom_places& places)
      : m_list(list), m_places(places), m_number(list.size()), m_atoms(list.size()), m_inside(list.size()) {
    for (std::size_t i = 0, next = number + 1; i < list.size(); next += list[i++].size()) m_number[i] = next;
  }

  // Whether the element at `mover` interacts with the k-th element of the times at `target`.
  bool interacts(std::size_t mover, std::size_t target, std::size_t k) {
    const Structure& r = m_list[mover];
    Times& times = inside(target);
    const Structure& x = times.elements[k];
    if (r.size() <= x.size()) {
      if (!m_atoms[mover]) m_atoms[mover] = atoms_of(r);
      return std::any_of(m_atoms[mover]->begin(), m_atoms[mover]->end(),
                         [&](const Structure& a) { return m_places.holds_dual_of(a, times.number[k], x.size()); });
    }
    if (!times.duals[k]) times.duals[k] = dual_atoms_of(x);
    return std::any_of(times.duals[k]->begin(), times.duals[k]->end(),
                       [&](const Structure& d) { return m_places.holds(d, m_number[mover], r.size()); });
  }

 private:
  struct Times {  // the elements of a times of the list, their numbers and their duals when gathered
    std::vector<Structure> elements;
    std::vector<std::size_t> number;
    std::vector<std::optional<std::vector<Structure>>> duals;
  };

  Times& inside(std::size_t target) {
    if (!m_inside[target]) {
      Times t{m_list[target].elements().to_vector(), {}, {}};
      for (std::size_t k = 0, next = m_number[target] + 1; k < t.elements.size(); next += t.elements[k++].size())
        t.number.push_back(next);
      t.duals.resize(t.elements.size());
      m_inside[target] = std::move(t);
    }
    return *m_inside[target];
  }

  const Types::List& m_list;
  const Atom_places& m_places;
  std::vector<std::size_t> m_number;                               // each element's preorder number
  std::vector<std::optional<std::vector<Structure>>> m_atoms;      // by position, once gathered
  std::vector<std::optional<Times>> m_inside;                      // by position of a times, once asked
};

// The element at `mover` joins each element of the times at `target` that it interacts with.
void moves(const Types::List& list, Par_list& known, const Path& prefix, std::size_t mover, std::size_t target,
           const Emit& emit) {
  const auto& xs = list[target].elements();
  for (std::size_t k = 0; k < xs.size(); ++k)
    if (known.interacts(mover, target, k))
      emit(Instance{{extended(prefix, mover), list[mover]}, {extended(extended(prefix, target), k), xs[k]}});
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
      const auto& list = compound.elements();
      entering = next;  // the walk enters the element after this
      next += list[i].size();
      if (!known || list[i].kind() == Kind::Par) return;
      for (std::size_t j = i + 1; j < list.size(); ++j)  // forward moves of the element
        if (list[j].kind() == Kind::Times) moves(list, *known, prefix, i, j, emit);
      if (list[i].kind() == Kind::Times)
        for (std::size_t j = i + 1; j < list.size(); ++j)  // later elements move into it
          if (list[j].kind() != Kind::Par) moves(list, *known, prefix, j, i, emit);
    };
  });
}

// [ R | ( x * y ) ]  ->  [ ( [ R | x ] * y ) ]: R goes, [ R | x ] takes x's place.
Structure rewrite_dlis(const Instance& instance, const Structure& s) {
  Structure joined = Structure::par({instance.first.structure, instance.second.structure});
  return remove_at(instance.first.path, replace_at(instance.second.path, s, joined));
}

// The times joined, and R and x by value: which of their equals in their lists they are does not matter.
Result_key key_dlis(const Instance& instance) {
  const Path& at = instance.second.path;
  return {Path(at.begin(), at.end() - 1), instance.first.structure, instance.second.structure};
}

}  // namespace

const Rule dlis_rule{"dlis", each_dlis, rewrite_dlis, true, key_dlis};

}  // namespace Prove
