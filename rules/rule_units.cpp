#include "rules/rules.h"

namespace Prove {

using Types::Kind;

namespace {

// Emits every unit named `unit` that is an element of a list of kind `context`, depth first.
void scan(const Structure& compound, Kind context, const char* unit, Path& prefix, const Emit& emit) {
  const auto& list = compound.elements();
  for (std::size_t i = 0; i < list.size(); ++i) {
    prefix.push_back(static_cast<std::int64_t>(i) + 1);
    const Structure& e = list[i];
    if (e.is_compound())
      scan(e, context, unit, prefix, emit);
    else if (compound.kind() == context && e.is_atom_named(unit))
      emit(Instance{{prefix, e}, empty_position()});
    prefix.pop_back();
  }
}

template <Kind context>
void each_unit(const Structure& s, const Emit& emit) {
  if (s.is_atom()) return;
  Path prefix;
  scan(s, context, context == Kind::Par ? "bot" : "1", prefix, emit);
}

Structure rewrite_unit(const Instance& instance, const Structure& s) { return remove_at(instance.first.path, s); }

}  // namespace

const Rule u1_rule{"u1", each_unit<Kind::Par>, rewrite_unit, false};
const Rule u2_rule{"u2", each_unit<Kind::Times>, rewrite_unit, false};

}  // namespace Prove
