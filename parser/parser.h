#pragma once

#include <stdexcept>

#include "lexer/lexer.h"
#include "types/structure.h"

namespace Parser {

struct Parse_error : std::runtime_error {  // the tokens do not form a line
  using std::runtime_error::runtime_error;
};

// Reads one line of tokens and returns the structure it denotes, elements in the order typed.
// Reads no token after the line feed that ends it; stops at the first token that cannot continue.
// Throws Parse_error; Lexer::Eof and Lexer::Failure pass through.
Types::Structure parse_line(Lexer::Reader& reader);

}  // namespace Parser
