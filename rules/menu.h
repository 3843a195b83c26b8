#pragma once

#include <array>
#include <string>
#include <string_view>

#include "rules/rules.h"

namespace Prove {

// The dialogue's menu, defined once: the dialogue shows it, the search names its moves by it and
// `quillet prove --answers` prints its numbers.
struct Menu_entry {
  std::string_view text;  // as the menu line shows it
  const Rule* rule;       // none for quit and backtrack
};

using Menu = std::array<Menu_entry, 6>;  // indexed by the entry's number

inline constexpr int quit_choice = 0;
inline constexpr int backtrack_choice = 5;

extern const Menu menu;  // 0 quit, 1 ai, 2 dlis, 3 u1, 4 u2, 5 backtrack

int menu_number(const Rule& rule);           // the rule's number in the menu
std::string menu_line(const Menu& entries);  // "0) quit     1) ai[dn]     ...     5) backtrack\n"

}  // namespace Prove
