#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

namespace Lexer {

struct Eof : std::exception {  // standard input has ended
  const char* what() const noexcept override { return "end of input"; }
};

struct Failure : std::runtime_error {  // a bad character, or an internal error report
  using std::runtime_error::runtime_error;
};

enum class TokenKind { ONE, NEG, COMMA, TIMES, PAR, SQLPAREN, SQRPAREN, LPAREN, RPAREN, EOL, INT, IDENT };

struct Token {
  TokenKind kind;
  std::string text;         // the identifier's name, for IDENT
  std::uint64_t value = 0;  // the number, for INT
};

// Characters of the structure line, taken from the stream on demand and never beyond the current line:
// the lines after it stay in the stream for whoever reads next. A carriage return directly before the
// line feed is dropped. What is taken in and not consumed is lost with the reader.
class Reader {
 public:
  explicit Reader(std::istream& in);
  int peek();      // the current character as 0..255, or -1 at the end of input
  void advance();  // consumes the current character

 private:
  bool fill();  // takes the rest of the next line; false at the end of input
  std::istream& m_in;
  std::string m_line;
  std::size_t m_pos = 0;
};

Token next_token(Reader& reader);  // the next token; throws Eof at the end of input, Failure on a bad character

}  // namespace Lexer
