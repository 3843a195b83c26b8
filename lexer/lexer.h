#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>

namespace Lexer {

struct Eof : std::exception {  // standard input has ended
  const char* what() const noexcept override { return "end of input"; }
};

struct Failure : std::runtime_error {  // a bad character, or a number too large
  using std::runtime_error::runtime_error;
};

enum class TokenKind { ONE, NEG, COMMA, TIMES, PAR, SQLPAREN, SQRPAREN, LPAREN, RPAREN, EOL, INT, IDENT };

struct Token {
  TokenKind kind;
  std::string text;         // the identifier's name, for IDENT
  std::uint64_t value = 0;  // the number, for INT
};

struct Line {         // one line of input
  std::string text;   // without its line feed
  bool fed;           // whether a line feed ended it: false only for a last line at the end of input
};

// The next line of the stream, or nothing at its end. The one place where a carriage return is
// dropped: directly before the line feed, and also at the end of an unfed last line when asked.
std::optional<Line> take_line(std::istream& in, bool drop_unfed_cr = false);

using Line_source = std::function<std::optional<Line>()>;  // the next line, or nothing at the end
Line_source lines_of(std::istream& in);                     // take_line on a stream that needs no flush

// Characters of the structure line, taken from the source on demand and never beyond the current
// line: the lines after it stay for whoever reads next. What is taken in and not consumed is lost
// with the reader.
class Reader {
 public:
  explicit Reader(Line_source next_line);
  int peek();      // the current character as 0..255, or -1 at the end of input
  void advance();  // consumes the current character
  std::size_t position() const { return m_pos; }  // the current character's byte in its line

 private:
  bool fill();  // takes the next line, its line feed kept; false at the end of input
  Line_source m_next_line;
  std::string m_line;
  std::size_t m_pos = 0;
};

Token next_token(Reader& reader);

// The text with its control bytes, and bytes that are not well-formed UTF-8, shown as \xHH, so that
// echoing a line cannot act on the terminal; other UTF-8 stays as it is.
std::string escaped(const std::string& text);  // the next token; throws Eof at the end of input, Failure on a bad character

}  // namespace Lexer
