#include "search/negated_bots.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "rules/atoms.h"

namespace Prove {

using Types::Kind;

// s with a 1 for each -bot. The dialogue's choices on s are choices on it too, giving the same results
// so changed: a -bot and a bot that ai pairs are a 1 and a bot it pairs; dlis moves an element next
// to one holding a -bot for a bot it holds, as it does next to a 1 (the dual of both is bot), and a
// -bot in the element that moves lets nothing move (nothing has it as its dual); u2 removes the same
// 1s. So a derivable s makes it derivable, and a refutation of it refutes s; without -bot, the prover
// decides its flat form.
Structure with_ones_for_negated_bots(const Structure& s) {
  return with_atoms_replaced(s, [](const Structure& a) {
    return is_negated_bot(a) ? Types::one() : a;
  });
}

namespace {

// The fewest steps down from t to a -bot and to a bot, SIZE_MAX / 4 (past any tree) for none; `best`
// takes the fewest steps between a -bot and a bot within t.
std::pair<std::size_t, std::size_t> nearest_bots(const Structure& t, std::size_t& best) {
  constexpr std::size_t none = SIZE_MAX / 4;
  if (t.is_atom()) {
    bool named = t.name() == Types::bot_name;
    return {named && t.kind() == Kind::NegAtom ? 0 : none, named && t.kind() == Kind::Atom ? 0 : none};
  }
  std::pair<std::size_t, std::size_t> near{none, none};
  for (const Structure& e : t.elements()) {
    auto [negated, plain] = nearest_bots(e, best);
    best = std::min({best, near.first + plain + 1, near.second + negated + 1});
    near = {std::min(near.first, negated + 1), std::min(near.second, plain + 1)};
  }
  return near;
}

}  // namespace

// The fewest steps through the tree from a -bot to a bot, a number past any tree when there is none.
// Each -bot leaves only next to a bot, so results where one stands nearer are weighed first.
std::size_t bot_distance(const Structure& s) {
  std::size_t best = SIZE_MAX / 4;
  nearest_bots(s, best);
  return best;
}

}  // namespace Prove
