#pragma once

#include <cstddef>
#include <vector>

#include "search/move.h"

namespace Prove {

// A -bot leaves a structure only through ai, with a bot beside it in a par. Name each -bot apart, as
// an atom no input can hold, and the bot it leaves with as that atom's dual: each rule taken on the
// structure is a rule on the renamed one, so when the dialogue's choices take the structure to 1,
// MLL proves one of its pairings, of each -bot with a bot of its own. None proved refutes the
// structure: a question for the prover, which decides structures without -bot in canonical form.
// The converse holds less: the dual of a bot is 1, not -bot, so dlis never moves a -bot towards a
// bot, while the renamed atom moves towards its dual; a proof of a pairing is a derivation only
// where the dialogue's choices can follow it.
class Bot_pairings {
 public:
  Bot_pairings(const Structure& s, std::size_t most);  // s canonical; `most`: see Options::most_bot_pairings
  // 0 without -bot, or with more than `most` pairings
  std::size_t size() const { return m_choices.size(); }
  Structure renamed(std::size_t i) const;     // the i-th pairing, in canonical form
  static Structure named_back(const Structure& r);  // the renamed atoms as -bot and bot again

 private:
  Structure m_s;
  std::size_t m_bots = 0;  // the bots of s
  std::vector<std::vector<std::size_t>> m_choices;  // per pairing: per -bot, the bot it leaves with (depth first)
};

}  // namespace Prove
