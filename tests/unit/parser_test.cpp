/*
 * Checks which typed lines the parser accepts, by printing the result back, and which it refuses,
 * by the exception thrown. The tables leave out the line feed, since the parse helper adds it. The
 * tests on line ends and nesting build their own reader.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/unit/helpers.h"

namespace {

TEST(Parser, AcceptedLinesKeepTheOrderTyped) {
  struct Case {
    std::string_view input, expected;
  };
  // Nothing is simplified on the way: one-element brackets and a par inside a par survive as
  // typed.
  const Case cases[] = {
      {"a", "a"},
      {"1", "1"},
      {"bot", "bot"},
      {"-a", "-a"},
      {"-bot", "-bot"},
      {"[ a | b | 1 | ( -a * -b * bot ) ]", "[ a  | b  | 1  | ( -a  * -b  * bot ) ]"},
      {"[ a ]", "[ a ]"},
      {"( a )", "( a )"},
      {"[ [ a | b ] | c ]", "[ [ a  | b ]  | c ]"},
      {"([a|b]*c)", "( [ a  | b ]  * c )"},
      {"quit", "quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(Testing::shown(Testing::parse(c.input)), c.expected);
  }
}

TEST(Parser, RejectedLines) {
  // Negation applies to names, so -1, --a and a negated bracket are refused although -bot is
  // accepted. The only number allowed is 1.
  const std::string_view cases[] = {
      "", "[ ]", "( )", "[ a * b ]", "( a | b )", "a | b", "a b", "[ a | b ] c", "[ a | b ] ]",
      "[ a, b ]", "[ a | 2 ]", "[ a |", "- [ a ]", "-1", "--a", "[ a | ]", "]", "0",
  };
  for (std::string_view input : cases) {
    SCOPED_TRACE(std::string(input));
    EXPECT_THROW(Testing::parse(input), Parser::Parse_error);
  }
}

TEST(Parser, StopsAtTheLineFeedAndPassesEndOfInputOn) {
  std::istringstream in{"[ a | b ]\nnext\n[ a"};
  Lexer::Reader reader(Lexer::lines_of(in));
  EXPECT_EQ(Testing::shown(Parser::parse_line(reader)), "[ a  | b ]");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "next");
  // The same kind of cut before a line feed, as in "[ a |" above, is a Parse_error instead.
  EXPECT_THROW(Parser::parse_line(reader), Lexer::Eof);  // a structure cut off by the end of input
}

}  // namespace

namespace {

TEST(Parser, RefusesLinesNestedPastTheLimit) {
  // One bracket more than the limit allows.
  std::istringstream in{std::string(Parser::max_nesting + 1, '[') + " a\nnext\n"};
  Lexer::Reader reader(Lexer::lines_of(in));
  EXPECT_THROW(Parser::parse_line(reader), Parser::Too_deep);
}

}  // namespace
