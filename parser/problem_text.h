#pragma once

// The text of a problem file as its reader takes it: tokens, blanks and comments, lines, the header.
#include <cstddef>
#include <string>
#include <string_view>

#include "parser/problem.h"

namespace Parser::Problem_text {

struct Failure {  // thrown inside the reader, caught where a problem is returned
  std::size_t offset;
  std::string message;
};

struct Token {
  enum class Kind { Word, Number, Sign, End } kind;
  std::string_view text;
  std::size_t offset;
};

bool is_lower(char c);                                        // a-z
std::size_t past_blanks(std::string_view text, std::size_t pos);  // the offset past blanks and '%' comments from `pos`
// The token at `pos`: a word (a letter, then letters, digits, '_'), digits, "-o", "|-", else one
// character as a sign, which the reader refuses unless it knows it.
Token token_at(std::string_view text, std::size_t pos);
std::size_t line_of(std::string_view text, std::size_t offset);  // from 1
Status header_status(std::string_view text);  // what the first "% Status :" among the comments before the first statement says

}  // namespace Parser::Problem_text
