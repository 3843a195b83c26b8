#include "lexer/lexer.h"

#include <limits>
#include <optional>
#include <utility>

namespace Lexer {

std::optional<Line> take_line(std::istream& in, bool drop_unfed_cr) {
  Line line{{}, false};
  if (!std::getline(in, line.text)) return std::nullopt;
  line.fed = !in.eof();
  if ((line.fed || drop_unfed_cr) && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  return line;
}

Line_source lines_of(std::istream& in) {
  return [&in] { return take_line(in); };
}

Reader::Reader(Line_source next_line) : m_next_line(std::move(next_line)) {}

bool Reader::fill() {
  m_pos = 0;
  std::optional<Line> line = m_next_line();
  if (!line) {
    m_line.clear();
    return false;
  }
  m_line = std::move(line->text);
  if (line->fed) m_line += '\n';
  return true;
}

int Reader::peek() {
  while (m_pos >= m_line.size())
    if (!fill()) return -1;
  return static_cast<unsigned char>(m_line[m_pos]);
}

void Reader::advance() { ++m_pos; }

namespace {

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool starts_ident(int c) { return is_letter(c) || c == '_' || c == '~'; }
bool continues_ident(int c) { return starts_ident(c) || is_digit(c); }

std::optional<TokenKind> single(int c) {
  switch (c) {
    case '\n': return TokenKind::EOL;
    case '-': return TokenKind::NEG;
    case ',': return TokenKind::COMMA;
    case '|': return TokenKind::PAR;
    case '*': return TokenKind::TIMES;
    case '[': return TokenKind::SQLPAREN;
    case ']': return TokenKind::SQRPAREN;
    case '(': return TokenKind::LPAREN;
    case ')': return TokenKind::RPAREN;
    default: return std::nullopt;
  }
}

// A run of digits: the lone "1" is ONE, any other run an INT.
Token number(Reader& reader) {
  std::string digits;
  std::uint64_t value = 0;
  bool overflow = false;
  while (is_digit(reader.peek())) {
    int d = reader.peek() - '0';
    digits += static_cast<char>(reader.peek());
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) overflow = true;
    value = value * 10 + d;
    reader.advance();
  }
  if (digits == "1") return {TokenKind::ONE, {}, 0};
  if (overflow) throw Failure("number too large");
  return {TokenKind::INT, {}, value};
}

}  // namespace

Token next_token(Reader& reader) {
  int c = reader.peek();
  while (c == ' ' || c == '\t') {
    reader.advance();
    c = reader.peek();
  }
  if (c < 0) throw Eof();
  if (is_digit(c)) return number(reader);
  if (starts_ident(c)) {
    Token token{TokenKind::IDENT, {}, 0};
    while (continues_ident(reader.peek())) {
      token.text += static_cast<char>(reader.peek());
      reader.advance();
    }
    return token;
  }
  std::optional<TokenKind> kind = single(c);
  if (!kind) throw Failure("bad character");
  reader.advance();
  return {*kind, {}, 0};
}

}  // namespace Lexer
