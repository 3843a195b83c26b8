/*
 * Ties each menu number to its text and rule through the entry's place in one array.
 */
#include "rules/menu.h"

#include <cassert>

namespace Prove {

// quit_choice and backtrack_choice must match the places of their entries here.
const Menu menu{{
    {"quit", nullptr},
    {"ai[dn]", &ai_rule},
    {"dlis", &dlis_rule},
    {"u1[dn]", &u1_rule},
    {"u2[dn]", &u2_rule},
    {"backtrack", nullptr},
}};

int menu_number(const Rule& rule) {
  // Compares addresses, so a copy of a rule is not found.
  for (std::size_t i = 0; i < menu.size(); ++i)
    if (menu[i].rule == &rule) return static_cast<int>(i);
  assert(false && "every rule stands in the menu");
  return quit_choice;
}

std::string menu_line(const Menu& entries) {
  std::string line;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) line += "     ";
    line += std::to_string(i) + ") ";
    line += entries[i].text;
  }
  return line + "\n";
}

}  // namespace Prove
