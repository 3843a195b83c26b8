#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "lexer/lexer.h"
#include "types/structure.h"

namespace Parser {

struct Parse_error : std::runtime_error {  // the tokens do not form a line
  using std::runtime_error::runtime_error;
};

// Brackets a line may open at once, on the full stack; deeper lines are refused.
inline constexpr std::size_t max_nesting = 2000000;

struct Unexpected : Parse_error {  // a token that cannot continue the line
  Unexpected(std::size_t offset, std::string expected)
      : Parse_error("expected " + expected), offset(offset), expected(std::move(expected)) {}
  std::size_t offset;    // the byte of the line from which the token was looked for (blanks may lead)
  std::string expected;  // what could have stood there, in words
};

struct Too_deep : Parse_error {  // a line nested more than `limit` levels
  explicit Too_deep(std::size_t limit) : Parse_error("nested too deeply"), limit(limit) {}
  std::size_t limit;
};

// Reads one line of tokens and returns the structure it denotes, elements in the order typed.
// Reads no token after the line feed that ends it; stops at the first token that cannot continue.
// Throws Parse_error (Too_deep past max_depth brackets); Lexer::Eof and Lexer::Failure pass through.
Types::Structure parse_line(Lexer::Reader& reader, std::size_t max_depth = max_nesting);

}  // namespace Parser
