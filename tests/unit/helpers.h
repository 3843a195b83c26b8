#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "lexer/lexer.h"
#include "parser/parser.h"
#include "types/console.h"
#include "types/structure.h"

namespace Testing {

// The structure a typed line denotes, elements in the order typed.
inline Types::Structure parse(std::string_view text) {
  std::istringstream in{std::string(text) + "\n"};
  Lexer::Reader reader(Lexer::lines_of(in));
  return Parser::parse_line(reader);
}

// The console form without its trailing blank, for readable tables.
inline std::string shown(const Types::Structure& s) {
  std::string text = Types::to_console(s);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace Testing
