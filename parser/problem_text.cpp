/*
 * Cuts the text of a problem into tokens and reads the status out of its leading comments. No
 * state is kept between calls, so the caller carries the offset: past_blanks() first, then
 * token_at() there, then on by the length of the token. token_at() skips nothing itself and would
 * give a blank back as a sign. Word and number tokens are views into the text, which must outlive
 * them.
 */
#include "parser/problem_text.h"

#include <algorithm>
#include <array>

namespace Parser::Problem_text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_word_rest(char c) { return is_lower(c) || (c >= 'A' && c <= 'Z') || is_digit(c) || c == '_'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

constexpr std::array<std::string_view, 2> two_character_signs = {"-o", "|-"};

// "Theorem" of "% Status   : Theorem", given what follows the '%'; nothing for another comment.
std::string_view status_value(std::string_view comment) {
  // The min turns npos, when nothing but blanks is left, into the whole length; remove_prefix()
  // must not be given more than that.
  auto skip_blanks = [&comment] { comment.remove_prefix(std::min(comment.find_first_not_of(" \t"), comment.size())); };
  skip_blanks();
  if (!comment.starts_with("Status")) return {};
  comment.remove_prefix(6);
  skip_blanks();
  if (!comment.starts_with(':')) return {};
  comment.remove_prefix(1);
  skip_blanks();
  // Stopping at '\r' keeps a CRLF line end out of the value, which is compared whole.
  return comment.substr(0, comment.find_first_of(" \t\r"));
}

}  // namespace

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::size_t past_blanks(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    // Stops on the newline, which the next round takes as a blank; a comment that the text ends in
    // goes to the end.
    if (text[pos] == '%')
      pos = std::min(text.find('\n', pos), text.size());
    else if (is_space(text[pos]))
      ++pos;
    else
      break;
  }
  return pos;
}

Token token_at(std::string_view text, std::size_t pos) {
  // `pos` may equal the size but not pass it, as text[pos] is read next.
  if (pos == text.size()) return {Token::Kind::End, {}, pos};
  std::size_t end = pos;
  auto run = [&](auto is_part) {
    while (end < text.size() && is_part(text[end])) ++end;
  };
  // Digits come first because is_word_rest() takes them too: "12ab" is the number "12", then the
  // word "ab".
  if (is_digit(text[pos])) {
    run(is_digit);
    return {Token::Kind::Number, text.substr(pos, end - pos), pos};
  }
  if (is_word_rest(text[pos])) {
    run(is_word_rest);
    return {Token::Kind::Word, text.substr(pos, end - pos), pos};
  }
  // Tried before the single character, or "|-" would come out as "|" and "-".
  for (std::string_view sign : two_character_signs)
    if (text.substr(pos).starts_with(sign)) return {Token::Kind::Sign, sign, pos};
  return {Token::Kind::Sign, text.substr(pos, 1), pos};
}

std::size_t line_of(std::string_view text, std::size_t offset) {
  return 1 + std::count(text.begin(), text.begin() + offset, '\n');
}

Status header_status(std::string_view text) {
  // Ends at the first character that is neither blank nor in a comment, so a status further down
  // has no say.
  for (std::size_t pos = 0; (pos = text.find_first_not_of(" \t\r\n\f\v", pos)) != text.npos && text[pos] == '%';) {
    std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view value = status_value(text.substr(pos + 1, end - pos - 1));
    if (value == "Theorem") return Status::Theorem;
    if (value == "Non-Theorem") return Status::Non_theorem;
    pos = end;
  }
  return Status::Not_stated;
}

}  // namespace Parser::Problem_text
