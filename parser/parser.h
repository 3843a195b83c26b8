#pragma once

#include <stdexcept>

#include "lexer/lexer.h"
#include "types/structure.h"

namespace Parser {

struct Parse_error : std::runtime_error {  // the tokens do not form a line
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t max_nesting = 2000000;  // brackets open at once; deeper lines are refused

struct Too_deep : Parse_error {  // a line nested more than max_nesting levels
  Too_deep() : Parse_error("nested too deeply") {}
};

// Reads one line of tokens and returns the structure it denotes, elements in the order typed.
// Reads no token after the line feed that ends it; stops at the first token that cannot continue.
// Throws Parse_error (Too_deep past max_nesting); Lexer::Eof and Lexer::Failure pass through.
Types::Structure parse_line(Lexer::Reader& reader);

}  // namespace Parser
