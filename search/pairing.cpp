#include "search/pairing.h"

#include <string>
#include <utility>

#include "rules/atoms.h"
#include "rules/canonical.h"
#include "search/negated_bots.h"

namespace Prove {

using Types::Kind;

namespace {

// The name of the j-th -bot once renamed: a leading blank, which no input holds.
std::string pair_name(std::size_t j) { return " bot" + std::to_string(j); }

}  // namespace

Bot_pairings::Bot_pairings(const Structure& s, std::size_t most) : m_s(s) {
  Bot_counts counts = count_bots(s);
  auto negated = static_cast<std::size_t>(counts.negated_bots), plain = static_cast<std::size_t>(counts.bots);
  m_bots = plain;
  if (negated == 0 || negated > plain) return;
  // Every injective choice of a bot per -bot, in order, while there are no more than the table allows.
  std::vector<std::size_t> choice;
  std::vector<bool> taken(plain, false);
  auto extend = [&](auto& self) -> bool {
    if (choice.size() == negated) {
      m_choices.push_back(choice);
      return m_choices.size() <= most;
    }
    for (std::size_t b = 0; b < plain; ++b) {
      if (taken[b]) continue;
      taken[b] = true, choice.push_back(b);
      bool more = self(self);
      taken[b] = false, choice.pop_back();
      if (!more) return false;
    }
    return true;
  };
  if (!extend(extend)) m_choices.clear();
}

Structure Bot_pairings::renamed(std::size_t i) const {
  std::vector<std::size_t> partner(m_bots, SIZE_MAX);  // per bot, depth first: the -bot it leaves with
  for (std::size_t j = 0; j < m_choices[i].size(); ++j) partner[m_choices[i][j]] = j;
  std::size_t negated = 0, plain = 0;
  return sort_structure(with_atoms_replaced(m_s, [&](const Structure& a) {
    if (is_negated_bot(a)) return Structure::atom(pair_name(negated++));
    if (!is_bot(a)) return a;
    std::size_t j = partner[plain++];
    return j == SIZE_MAX ? a : Structure::neg_atom(pair_name(j));
  }));
}

Structure Bot_pairings::named_back(const Structure& r) {
  return with_atoms_replaced(r, [](const Structure& a) {
    if (a.name().rfind(" bot", 0) != 0) return a;
    return a.kind() == Kind::Atom ? Structure::neg_atom(std::string(Types::bot_name)) : Types::bot();
  });
}

}  // namespace Prove
