/*
 * Feeds short inputs to the lexer and compares the tokens, spelled as short names, with expected
 * text. The end of input and a failure become closing marks in that text, so one table covers good
 * and bad input. A separate test checks how much of the stream a reader consumes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "lexer/lexer.h"

namespace {

using Lexer::TokenKind;

// The tokens of the input as short names, up to the end of input or a failure.
std::string tokens_of(std::string_view input) {
  std::istringstream in{std::string(input)};
  Lexer::Reader reader(Lexer::lines_of(in));
  std::string out;
  try {
    // The loop has no exit of its own: it runs until next_token throws Eof or Failure, and the
    // tokens read before that stay in the text.
    for (;;) {
      Lexer::Token t = next_token(reader);
      // Indexed by the number of the token kind, so the order here must match the enumerators of
      // TokenKind.
      static const char* names[] = {"ONE", "NEG", "COMMA", "TIMES", "PAR", "[", "]", "(", ")", "EOL", "INT", "IDENT"};
      out += names[static_cast<int>(t.kind)];
      if (t.kind == TokenKind::IDENT) out += ":" + t.text;
      if (t.kind == TokenKind::INT) out += ":" + std::to_string(t.value);
      out += ' ';
    }
  } catch (const Lexer::Eof&) {
    out += "<eof>";
  } catch (const Lexer::Failure&) {
    out += "<failure>";
  }
  return out;
}

TEST(Lexer, TokenSequences) {
  struct Case {
    std::string_view input, expected;
  };
  // A lone 1 is ONE, but 10 and 01 are INT with values 10 and 1, and 1a splits into ONE and an
  // identifier. The largest integer accepted is 2^64 - 1. The input with a zero byte gives its
  // length, as a view made from the bare pointer would end at that byte.
  const Case cases[] = {
      {"[ a | b | 1 | ( -a * -b * bot ) ]\n",
       "[ IDENT:a PAR IDENT:b PAR ONE PAR ( NEG IDENT:a TIMES NEG IDENT:b TIMES IDENT:bot ) ] EOL <eof>"},
      {"[a|b]\n", "[ IDENT:a PAR IDENT:b ] EOL <eof>"},
      {" \t[ a\t| b ]\n", "[ IDENT:a PAR IDENT:b ] EOL <eof>"},
      {"a1 ~x_Y9 _ ~\n", "IDENT:a1 IDENT:~x_Y9 IDENT:_ IDENT:~ EOL <eof>"},
      {"1a 10 0 01\n", "ONE IDENT:a INT:10 INT:0 INT:1 EOL <eof>"},
      {"- a -1 -bot\n", "NEG IDENT:a NEG ONE NEG IDENT:bot EOL <eof>"},
      {"a,b\n", "IDENT:a COMMA IDENT:b EOL <eof>"},
      {"[ a ]\r\n", "[ IDENT:a ] EOL <eof>"},        // CR before LF is not part of the line
      {"a\rb\n", "IDENT:a <failure>"},                // any other CR is a bad character
      {"a", "IDENT:a <eof>"},                         // a last line without a line feed
      {"", "<eof>"},
      {"a!\n", "IDENT:a <failure>"},
      {std::string_view("a\0b\n", 4), "IDENT:a <failure>"},
      {"\xc3\xa9\n", "<failure>"},
      {"\x0b", "<failure>"},
      {"\x0c", "<failure>"},
      {"99999999999999999999999\n", "<failure>"},  // too large for the integer
      {"18446744073709551615\n", "INT:18446744073709551615 EOL <eof>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(tokens_of(c.input), c.expected);
  }
}

TEST(Lexer, ReaderTakesNoMoreThanTheCurrentLine) {
  std::istringstream in{"a\nrest of input\n"};
  Lexer::Reader reader(Lexer::lines_of(in));
  EXPECT_EQ(next_token(reader).kind, TokenKind::IDENT);
  EXPECT_EQ(next_token(reader).kind, TokenKind::EOL);
  // Read straight from the stream, past the reader: a reader that had buffered ahead would have
  // taken this line already.
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "rest of input");
}

}  // namespace
