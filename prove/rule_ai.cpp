/*
 * Finds pairs of dual atoms within one par's own list and rewrites a chosen pair to the unit 1.
 * The walk reports pairs by their paths through emit, and the rewrite later follows those paths in
 * the structure.
 */
#include "prove/rules.h"

namespace Prove {

using Types::Kind;

// Atoms of different kinds pair when their names match; of the same kind, only 1 with bot does.
bool complementary(const Structure& x, const Structure& y) {
  if (!x.is_atom() || !y.is_atom()) return false;
  if (x.kind() != y.kind()) return x.name() == y.name();
  return (x.is_atom_named("1") && y.is_atom_named("bot")) || (x.is_atom_named("bot") && y.is_atom_named("1"));
}

namespace {

// Pairs the atoms of each par's own list, depth first, left to right.
void scan(const Structure& compound, Path& prefix, const Emit& emit) {
  const auto& list = compound.elements();
  bool pair_context = compound.kind() == Kind::Par;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Structure& e = list[i];
    if (e.is_compound()) {
      prefix.push_back(static_cast<std::int64_t>(i) + 1);
      scan(e, prefix, emit);
      prefix.pop_back();
    } else if (pair_context) {
      // Starting after i reports each pair once, the left atom first.
      for (std::size_t j = i + 1; j < list.size(); ++j)
        if (complementary(e, list[j]))
          emit(Instance{{extended(prefix, i), e}, {extended(prefix, j), list[j]}});
    }
  }
}

void each_ai(const Structure& s, const Emit& emit) {
  if (s.is_atom()) return;
  Path prefix;
  scan(s, prefix, emit);
}

// [ x | y | R ]  ->  [ 1 | R ]: x becomes the unit, y goes.
Structure rewrite_ai(const Instance& instance, const Structure& s) {
  // Replacing first keeps the list's length, so the second path still points at y.
  return remove_at(instance.second.path, replace_at(instance.first.path, s, Structure::atom("1")));
}

}  // namespace

const Rule ai_rule{"ai", each_ai, rewrite_ai, true};

}  // namespace Prove
