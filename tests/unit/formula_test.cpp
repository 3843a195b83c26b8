#include <gtest/gtest.h>

#include "dialogue/reading.h"
#include "parser/formula.h"
#include "tests/unit/helpers.h"

namespace {

// The structure of a formula as read, duals pushed to the atoms, nothing flattened or sorted.
TEST(Formula, Translation) {
  struct Case {
    std::string_view input, expected;
  };
  const Case cases[] = {
      {"a", "a"},
      {"a1 * p_q", "( a1  * p_q )"},
      {"1", "1"},
      {"bot", "bot"},
      {"⊥", "bot"},
      {"-a", "-a"},
      {"a^", "-a"},
      {"--a", "a"},
      {"a^^", "a"},
      {"-a^", "a"},
      {"-1", "bot"},
      {"bot^", "1"},
      {"-(a * b)", "[ -a  | -b ]"},
      {"(a | -b)^", "( -a  * b )"},
      {"a ⊗ b ⅋ c", "[ ( a  * b )  | c ]"},             // tensor binds tighter than par
      {"a * b * c", "( a  * b  * c )"},                    // one chain
      {"(a * b) * c", "( ( a  * b )  * c )"},              // as written
      {"a -o b", "[ -a  | b ]"},
      {"a ⊸ b", "[ -a  | b ]"},
      {"a -o b -o c", "[ -a  | -b  | c ]"},               // to the right
      {"(a -o b) -o c", "[ ( a  * -b )  | c ]"},
      {"a | b -o c", "[ ( -a  * -b )  | c ]"},            // par binds tighter than implication
      {"-(a -o b)", "( a  * -b )"},
      {"-o -o o", "[ o  | o ]"},                          // o^ -o o
      {"a -o1", "[ -a  | 1 ]"},
      {"|- a, -a", "[ a  | -a ]"},
      {"⊢ a", "[ a ]"},
      {"a, b |- a * b", "[ -a  | -b  | ( a  * b ) ]"},
      {"a ⊢ a", "[ -a  | a ]"},
      {"a |-", "[ -a ]"},
      {"a, -a", "[ a  | -a ]"},                           // a one-sided sequent without the turnstile
      {"a | -b", "[ a  | -b ]"},
      {"a |-b", "[ -a  | b ]"},                           // |- is always the turnstile
      {"  a\t*  b  ", "( a  * b )"},
      {"~a", "~a"},                                       // ~ belongs to names
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(Testing::shown(Parser::parse_formula(c.input)), c.expected);
  }
}

TEST(Formula, WhereALineStopsBeingOne) {
  struct Case {
    std::string_view input;
    std::size_t column;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", 1, "a formula"},
      {"a *", 4, "a formula"},
      {"a * * b", 5, "a formula"},
      {"(a * b", 7, "an operator or ')'"},
      {"a b", 3, "an operator, ',', '|-' or the end of the line"},
      {"a |- b |- c", 8, "an operator, ',' or the end of the line"},
      {"|-", 3, "a formula"},
      {"a ⊗ ⊗ b", 5, "a formula"},                  // columns count characters, not bytes
      {"2", 1, "a formula"},
      {"a -b", 3, "an operator, ',', '|-' or the end of the line"},
      {"a # b", 3, "an operator, ',', '|-' or the end of the line"},
      {"(a))", 4, "an operator, ',', '|-' or the end of the line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    try {
      Parser::parse_formula(c.input);
      ADD_FAILURE() << "read as a formula";
    } catch (const Parser::Formula_error& e) {
      EXPECT_EQ(Parser::column_at(c.input, e.offset), c.column);
      EXPECT_EQ(e.expected, c.expected);
    }
  }
}

TEST(Formula, ParenthesesNestedBeyondTheLimitAreRefused) {
  std::string deep(1000, '(');
  deep += "a" + std::string(1000, ')');
  EXPECT_THROW(Parser::parse_formula(deep, 400), Parser::Too_deep);  // a quarter of the depth given
  EXPECT_EQ(Testing::shown(Parser::parse_formula(deep, 4000)), "a");
}

// A line is a structure when it is one in the dialogue's syntax, else a formula; a formula's
// structure comes flat and sorted; a line that is neither tells where, as what it looks like.
TEST(Formula, ReadingALine) {
  struct Case {
    std::string_view input;
    bool formula;
    std::string_view expected;  // the structure, or "column N: expected X"
  };
  const Case cases[] = {
      {"[ b | a ]", false, "[ a  | b ]"},
      {"[ [ a | b ] ]", false, "[ [ a  | b ] ]"},       // typed nesting stays
      {"-bot", false, "-bot"},                          // a structure: the atom -bot
      {"( a * b )", false, "( a  * b )"},
      {"-bot * a", true, "( 1  * a )"},                 // in a formula, the dual of bot
      {"(a * b) -o (a * b)", true, "[ -a  | -b  | ( a  * b ) ]"},
      {"a * (b * (c * d))", true, "( a  * b  * c  * d )"},
      {"|- (a | b)", true, "[ a  | b ]"},
      {"[ a * b ]", false, "column 5: expected '|' or ']'"},
      {"[ a | b", false, "column 8: expected '|' or ']'"},
      {"[ a | -1 ]", false, "column 8: expected a name after '-'"},
      {"[ a | b ] c", false, "column 11: expected the end of the line"},
      {"[ a | é ]", false, "column 7: expected a name, a bracket, '|' or '*'"},
      {"a -o", true, "column 5: expected a formula"},
      {"a\nb", true, "column 2: expected an operator, ',', '|-' or the end of the line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    Prove::Reading reading = Prove::read_line_text(std::string(c.input));
    EXPECT_EQ(reading.formula, c.formula);
    EXPECT_EQ(reading.structure ? Testing::shown(*reading.structure) : Prove::where_it_went_wrong(reading), c.expected);
  }
  EXPECT_FALSE(Prove::read_line_text("a -o b", Parser::max_nesting, false).structure);  // structures only
}

}  // namespace
