/*
 * Tests for and builds the form of structure the sequent prover takes, by plain recursion without
 * shared state. Brackets are flattened from the leaves up, and the result is sorted last.
 */
#include <algorithm>
#include <vector>

#include "rules/canonical.h"
#include "search/sequent.h"

namespace Prove {

using Types::Kind;

bool is_canonical(const Structure& s) {
  if (s.is_atom()) return true;
  const auto& list = s.elements();
  return list.size() >= 2 &&
         std::all_of(list.begin(), list.end(), [&](const Structure& e) { return e.kind() != s.kind() && is_canonical(e); });
}

bool has_negated_bot(const Structure& s) {
  if (s.is_atom()) return s.kind() == Kind::NegAtom && s.name() == "bot";
  return std::any_of(s.elements().begin(), s.elements().end(), has_negated_bot);
}

namespace {

// Bottom up: a list's elements of its own kind spliced into it, a list of one element replaced by it.
Structure unwrapped_and_spliced(const Structure& s) {
  if (s.is_atom()) return s;
  std::vector<Structure> list;
  for (const Structure& e : s.elements()) {
    Structure flat = unwrapped_and_spliced(e);
    // An element already flattened holds none of its own kind, so splicing one level is enough.
    if (flat.kind() == s.kind())
      list.insert(list.end(), flat.elements().begin(), flat.elements().end());
    else
      list.push_back(std::move(flat));
  }
  // What is left may have the kind of the bracket around s, which then splices it:
  // times(par(times(a, b)), c) becomes times(a, b, c).
  if (list.size() == 1) return list.front();
  return Structure::compound(s.kind(), std::move(list));
}

}  // namespace

Structure canonical_form(const Structure& s) { return sort_structure(unwrapped_and_spliced(s)); }

}  // namespace Prove
