#include "search/pairing.h"

#include <string>
#include <utility>

#include "rules/canonical.h"

namespace Prove {

using Types::Kind;

namespace {

bool is_negated_bot(const Structure& a) { return a.kind() == Kind::NegAtom && a.name() == "bot"; }

// The name of the j-th -bot once renamed: a leading blank, which no input holds.
std::string pair_name(std::size_t j) { return " bot" + std::to_string(j); }

void count_bots(const Structure& s, std::size_t& negated, std::size_t& plain) {
  if (s.is_atom()) {
    negated += is_negated_bot(s);
    plain += s.is_atom_named("bot");
    return;
  }
  for (const Structure& e : s.elements()) count_bots(e, negated, plain);
}

// s with the -bots and the bots paired with them renamed; `partner`: per bot, depth first, the -bot
// it leaves with or SIZE_MAX. A subtree without either comes back as the same node.
Structure rename(const Structure& s, const std::vector<std::size_t>& partner, std::size_t& negated, std::size_t& plain) {
  if (is_negated_bot(s)) return Structure::atom(pair_name(negated++));
  if (s.is_atom_named("bot")) {
    std::size_t j = partner[plain++];
    return j == SIZE_MAX ? s : Structure::neg_atom(pair_name(j));
  }
  if (s.is_atom()) return s;
  std::vector<Structure> elements;
  bool changed = false;
  for (const Structure& e : s.elements()) {
    elements.push_back(rename(e, partner, negated, plain));
    changed = changed || !elements.back().same_node(e);
  }
  return changed ? Structure::compound(s.kind(), std::move(elements)) : s;
}

}  // namespace

Bot_pairings::Bot_pairings(const Structure& s) : m_s(s) {
  std::size_t negated = 0, plain = 0;
  count_bots(s, negated, plain);
  if (negated == 0 || negated > plain) return;
  // Every injective choice of a bot per -bot, in order, while there are no more than `most`.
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
  std::size_t negated = 0, plain = 0;
  count_bots(m_s, negated, plain);
  std::vector<std::size_t> partner(plain, SIZE_MAX);
  for (std::size_t j = 0; j < m_choices[i].size(); ++j) partner[m_choices[i][j]] = j;
  negated = plain = 0;
  return sort_structure(rename(m_s, partner, negated, plain));
}

Structure Bot_pairings::named_back(const Structure& r) {
  if (r.is_atom()) {
    if (r.name().rfind(" bot", 0) != 0) return r;
    return r.kind() == Kind::Atom ? Structure::neg_atom("bot") : Structure::atom("bot");
  }
  std::vector<Structure> elements;
  bool changed = false;
  for (const Structure& e : r.elements()) {
    elements.push_back(named_back(e));
    changed = changed || !elements.back().same_node(e);
  }
  return changed ? Structure::compound(r.kind(), std::move(elements)) : r;
}

}  // namespace Prove
