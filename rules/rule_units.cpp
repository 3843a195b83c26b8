/*
 * Takes a bot out of a par or a 1 out of a times, one occurrence per instance. A single template
 * argument picks the list kind and with it the unit, so the walk and the test of one instance must
 * keep agreeing on both. The rewrite only drops the element; apply() normalises what is left.
 */
#include "rules/rules.h"

namespace Prove {

using Types::Kind;

namespace {

// Emits every unit, bot in a par or 1 in a times, that is an element of a list of that kind, depth first.
template <Kind context>
void each_unit(const Structure& s, const Emit& emit) {
  std::string_view unit = context == Kind::Par ? Types::bot_name : Types::one_name;
  for_each_list(s, [&](const Structure& compound, const Path& prefix) {
    return [&](std::size_t i) {
      const Structure& e = compound.elements()[i];
      if (compound.kind() == context && e.is_atom_named(unit)) emit(Instance{{extended(prefix, i), e}, empty_position()});
    };
  });
}

Structure rewrite_unit(const Instance& instance, const Structure& s) { return remove_at(instance.first.path, s); }

template <Kind context>
bool offers_unit(const Instance& instance, const Structure& s) {
  // An empty path gives no place, so a unit that is the whole structure is refused, just as the
  // walk skips a root atom.
  std::optional<Placed> unit = placed_at(s, instance.first.path);
  return unit && unit->list == context && unit->element.is_atom_named(context == Kind::Par ? Types::bot_name : Types::one_name) &&
         unit->element == instance.first.structure && instance.second == empty_position();
}

const Unit_removal bots_of_pars{Kind::Par, Types::bot_name};
const Unit_removal ones_of_times{Kind::Times, Types::one_name};

}  // namespace

// Neither rule sorts, so the key and unordered hash are null: test them before calling.
const Rule u1_rule{"u1", each_unit<Kind::Par>, rewrite_unit, false, nullptr, offers_unit<Kind::Par>, nullptr, &bots_of_pars};
const Rule u2_rule{"u2", each_unit<Kind::Times>, rewrite_unit, false, nullptr, offers_unit<Kind::Times>, nullptr, &ones_of_times};

}  // namespace Prove
