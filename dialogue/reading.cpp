/*
 * Tries a line as a structure first and, if that fails and formulas are allowed, as a formula.
 * Syntax and depth exceptions are caught here and become a column and a phrase for what was
 * expected, so callers test `structure` instead of catching them. where_it_went_wrong words those
 * two fields and means something only when `structure` is empty.
 */
#include "dialogue/reading.h"

#include <sstream>

#include "lexer/lexer.h"
#include "parser/formula.h"
#include "rules/canonical.h"

namespace Prove {

namespace {

// The structure the line denotes in the dialogue's syntax, or where it stops being one.
Reading read_structure(const std::string& line, std::size_t max_depth) {
  Reading reading;
  if (std::size_t feed = line.find('\n'); feed != std::string::npos) {  // one line only
    reading.column = Parser::column_at(line, feed);
    reading.expected = "the end of the line";
    return reading;
  }
  std::istringstream in{line + "\n"};
  Lexer::Reader reader(Lexer::lines_of(in));
  try {
    reading.structure = sort_structure(Parser::parse_line(reader, max_depth));
  } catch (const Parser::Unexpected& e) {
    // The offset may fall on blanks before the offending token, so they are skipped: in "[a  b]"
    // an offset of 2 moves to 4, the b.
    reading.column = Parser::column_at(line, line.find_first_not_of(" \t", e.offset));
    reading.expected = e.expected;
  } catch (const Parser::Too_deep& e) {
    reading.column = Parser::column_at(line, reader.position());
    reading.expected = "no more than " + std::to_string(e.limit) + " brackets open at once";
  } catch (const Lexer::Failure&) {  // a character that no token starts with, or a number too long
    reading.column = Parser::column_at(line, reader.position());
    reading.expected = "a name, a bracket, '|' or '*'";
  } catch (const Lexer::Eof&) {  // not reached: the line ends with its line feed
    reading.column = Parser::column_at(line, line.size());
    reading.expected = "the end of the line";
  }
  return reading;
}

Reading read_formula(const std::string& line, std::size_t max_depth) {
  Reading reading;
  // Set before parsing, so a failed reading carries it too.
  reading.formula = true;
  try {
    reading.structure = normalise(Parser::parse_formula(line, max_depth), true);
  } catch (const Parser::Formula_error& e) {
    reading.column = Parser::column_at(line, e.offset);
    reading.expected = e.expected;
  } catch (const Parser::Too_deep& e) {
    reading.column = Parser::column_at(line, line.size());
    reading.expected = "no more than " + std::to_string(e.limit) + " parentheses open at once";
  }
  return reading;
}

}  // namespace

Reading read_line_text(const std::string& line, std::size_t max_depth, bool formulas) {
  Reading as_structure = read_structure(line, max_depth);
  if (as_structure.structure || !formulas) return as_structure;
  Reading as_formula = read_formula(line, max_depth);
  // When both readings fail, a square bracket decides whose error is shown: "[a" gets the
  // structure's, "(a" the formula's, since round brackets occur in both notations.
  if (as_formula.structure || line.find_first_of("[]") == std::string::npos) return as_formula;
  return as_structure;
}

std::string where_it_went_wrong(const Reading& reading) {
  return "column " + std::to_string(reading.column) + ": expected " + reading.expected;
}

}  // namespace Prove
