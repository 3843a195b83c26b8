#include <algorithm>
#include <vector>

#include "rules/canonical.h"
#include "search/flat_form.h"

namespace Prove {

using Types::Kind;

bool is_canonical(const Structure& s) {
  if (s.is_atom()) return true;
  const auto& list = s.elements();
  return list.size() >= 2 &&
         std::all_of(list.begin(), list.end(), [&](const Structure& e) { return e.kind() != s.kind() && is_canonical(e); });
}

bool has_negated_bot(const Structure& s) {
  if (s.is_atom()) return is_negated_bot(s);
  return std::any_of(s.elements().begin(), s.elements().end(), has_negated_bot);
}

namespace {

// Appends the elements of s's list once flat: lists of its own kind spliced in, lists of one element
// replaced by that element, at every depth. The elements so gathered are never lists of s's kind, and
// a list of s's kind below hands its elements straight to `out`: a deep chain of one kind costs as
// much as a flat list, not its square.
struct Checker {
  const std::function<void()>* check;
  std::size_t nodes = 0;
  void tick() {
    if (check && ++nodes % 4096 == 0) (*check)();
  }
};

void gather_flat(const Structure& s, std::vector<Structure>& out, Checker& checker) {
  for (const Structure& e : s.elements()) {
    checker.tick();
    if (e.is_atom()) {
      out.push_back(e);
    } else if (e.kind() == s.kind()) {
      gather_flat(e, out, checker);
    } else {
      std::vector<Structure> inner;
      gather_flat(e, inner, checker);
      if (inner.size() != 1)
        out.push_back(Structure::compound(e.kind(), std::move(inner)));
      else if (!inner.front().is_atom() && inner.front().kind() == s.kind())
        out.insert(out.end(), inner.front().elements().begin(), inner.front().elements().end());
      else
        out.push_back(std::move(inner.front()));
    }
  }
}

Structure unwrapped_and_spliced(const Structure& s, Checker& checker) {
  if (s.is_atom()) return s;
  std::vector<Structure> list;
  gather_flat(s, list, checker);
  if (list.size() == 1) return list.front();
  return Structure::compound(s.kind(), std::move(list));
}

}  // namespace

Structure flat_form(const Structure& s) {
  Checker none{nullptr};
  return sort_structure(unwrapped_and_spliced(s, none));
}

Structure flat_form(const Structure& s, const std::function<void()>& check) {
  Checker checker{&check};
  Structure flat = unwrapped_and_spliced(s, checker);
  check();
  return sort_structure(flat);
}

}  // namespace Prove
