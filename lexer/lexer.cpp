/*
 * Turns input lines into tokens, pulling text in only when it is needed. next_token looks at the
 * current character through peek, which asks the line source for more once the held line is used
 * up, and advance consumes it. A line feed travels through as an ordinary character and comes out
 * as EOL. Escaping text for display shares no state with the reader.
 */
#include "lexer/lexer.h"

#include <limits>
#include <optional>
#include <utility>

namespace Lexer {

std::optional<Line> take_line(std::istream& in, bool drop_unfed_cr) {
  Line line{{}, false};
  if (!std::getline(in, line.text)) return std::nullopt;
  // getline sets eof when the input runs out before a line feed is found, so a clear flag means
  // one was consumed.
  line.fed = !in.eof();
  if ((line.fed || drop_unfed_cr) && !line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  return line;
}

Line_source lines_of(std::istream& in) {
  // The function keeps a reference, so the stream must outlive it.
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
  // With its line feed back, even an empty line holds one character and so yields EOL; otherwise
  // peek would run on into the next line.
  if (line->fed) m_line += '\n';
  return true;
}

int Reader::peek() {
  while (m_pos >= m_line.size())
    if (!fill()) return -1;
  // The cast keeps bytes from 0x80 up from turning negative and being mistaken for the end of
  // input.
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
    // Tested before multiplying: after 1844674407370955161 a 5 still fits and a 6 does not. The
    // loop goes on regardless, so the whole run is consumed before the throw.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) overflow = true;
    value = value * 10 + d;
    reader.advance();
  }
  // The digits are compared, not the value, so 01 is an INT.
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
  // Thrown before advance, so the reader still stands at the bad character.
  if (!kind) throw Failure("bad character");
  reader.advance();
  return {*kind, {}, 0};
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i] that is not a control character (C1,
// U+0080 to U+009F, which a terminal may act on as it does on ESC), or 0.
std::size_t printable_sequence(const std::string& text, std::size_t i) {
  // Past the end this gives 0, below any continuation byte, so a cut-off sequence is refused.
  auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
  unsigned char c = byte(i);
  std::size_t length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
  if (length == 0) return 0;
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char low = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80, high = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
  if (c == 0xc2 && byte(i + 1) <= 0x9f) return 0;  // C1
  return length;
}

}  // namespace

std::string escaped(const std::string& text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
    } else if (std::size_t length = c >= 0x80 ? printable_sequence(text, i) : 0) {
      out.append(text, i, length);
      i += length;
    } else {
      // One byte is escaped and the scan resumes at the next, so C2 9B becomes \xc2\x9b.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++i;
    }
  }
  return out;
}

}  // namespace Lexer
