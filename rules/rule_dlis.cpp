#include <algorithm>
#include <optional>

#include "rules/atoms.h"
#include "rules/rules.h"

namespace Prove {

using Types::Kind;

namespace {

// What one list walked in par mode knows of its elements: the atoms of each element that can move
// (anything but a par) and the duals of the atoms of each element of each times.
struct Par_list {
  explicit Par_list(const Types::List& list) : atoms(list.size()), duals(list.size()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].kind() == Kind::Par) continue;
      atoms[i] = atoms_of(list[i]);
      if (list[i].kind() == Kind::Times)
        for (const Structure& x : list[i].elements()) duals[i].push_back(dual_atoms_of(x));
    }
  }
  std::vector<std::vector<Structure>> atoms;               // by position; empty for a par
  std::vector<std::vector<std::vector<Structure>>> duals;  // by position, then by element of a times
};

// The element at `mover` joins each element of the times at `target` that it interacts with.
void moves(const Types::List& list, const Par_list& known, const Path& prefix, std::size_t mover,
           std::size_t target, const Emit& emit) {
  const auto& xs = list[target].elements();
  for (std::size_t k = 0; k < xs.size(); ++k)
    if (meet(known.atoms[mover], known.duals[target][k]))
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
  for_each_list(s, [&](const Structure& compound, const Path& prefix) {
    std::optional<Par_list> known;
    if (has_moves(compound)) known.emplace(compound.elements());
    return [&, known = std::move(known)](std::size_t i) {
      const auto& list = compound.elements();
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
