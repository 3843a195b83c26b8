#include "rules/canonical.h"

#include <algorithm>

namespace Prove {

using Types::Kind;

Structure unwrap_singletons(const Structure& s) {
  if (s.is_atom()) return s;
  const auto& list = s.elements();
  Structure target = s;
  if (list.size() == 1) {
    const Structure& only = list.front();
    // [ [ m ] ] keeps m whole; otherwise the only element takes the place and its list is visited.
    if (only.is_atom() || (s.kind() == Kind::Par && only.kind() == Kind::Par)) return only;
    target = only;
  }
  auto below = map_elements(target.elements(), unwrap_singletons);
  return below ? Structure::compound(target.kind(), std::move(*below)) : target;
}

namespace {

// Splices the elements of every element of `kind` into the list; children are already flat.
auto splice(Kind kind) {
  return [kind](Kind list_kind, const std::vector<Structure>& list) -> std::optional<std::vector<Structure>> {
    if (list_kind != kind) return std::nullopt;
    if (std::none_of(list.begin(), list.end(), [&](const Structure& e) { return e.kind() == kind; }))
      return std::nullopt;
    std::vector<Structure> out;
    for (const Structure& e : list) {
      if (e.kind() == kind)
        out.insert(out.end(), e.elements().begin(), e.elements().end());
      else
        out.push_back(e);
    }
    return out;
  };
}

bool before(const Structure& a, const Structure& b) { return structural_compare(a, b) < 0; }

// Where the ascending runs of a list begin, followed by its end.
std::vector<std::size_t> runs_of(const std::vector<Structure>& list) {
  std::vector<std::size_t> runs{0};
  for (std::size_t i = 1; i < list.size(); ++i)
    if (before(list[i], list[i - 1])) runs.push_back(i);
  runs.push_back(list.size());
  return runs;
}

// A stable sort that merges the runs already in the list: linear on a list that is sorted but for
// a few elements, as the result of one rewrite usually is.
void merge_runs(std::vector<Structure>& list, std::vector<std::size_t> runs) {
  while (runs.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t r = 0; r + 2 < runs.size(); r += 2) {
      std::inplace_merge(list.begin() + runs[r], list.begin() + runs[r + 1], list.begin() + runs[r + 2], before);
      merged.push_back(runs[r + 2]);
    }
    if (runs.size() % 2 == 0) merged.push_back(runs.back());
    runs = std::move(merged);
  }
}

std::optional<std::vector<Structure>> sort_list(Kind, const std::vector<Structure>& list) {
  std::vector<std::size_t> runs = runs_of(list);
  if (runs.size() <= 2) return std::nullopt;
  std::vector<Structure> out(list);
  merge_runs(out, std::move(runs));
  return out;
}

}  // namespace

Structure flatten_par(const Structure& s) { return map_lists(s, splice(Kind::Par)); }
Structure flatten_times(const Structure& s) { return map_lists(s, splice(Kind::Times)); }
Structure sort_structure(Structure s) {
  if (!s.is_compound() || !s.is_unique()) return map_lists(s, sort_list);
  // A list nobody else holds is sorted where it stands.
  auto below = map_elements(s.elements(), [](const Structure& e) { return map_lists(e, sort_list); });
  Kind kind = s.kind();
  std::vector<Structure> list = below ? std::move(*below) : s.take_elements();
  merge_runs(list, runs_of(list));
  return Structure::compound(kind, std::move(list));
}

Structure normalise(Structure s, bool sort) {
  Structure r = flatten_times(flatten_par(unwrap_singletons(s)));
  { Structure spent = std::move(s); }  // the argument lets go, so that r may hold its node alone
  return sort ? sort_structure(std::move(r)) : r;
}

}  // namespace Prove
