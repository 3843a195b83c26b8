/*
 * Checks the reader of fof problem files and of bare sequents, mostly through tables of a text and
 * the outcome wanted for it. Each parsed result is reduced to one string by outcome, so accepted
 * and refused texts sit in the same table and are compared alike. The main table serves twice: one
 * test compares its rows with the sequent, status and line expected, another feeds the sequents it
 * yields to the dialogue's own line reader and compares structures. A row added there therefore
 * has to hold for both tests. The remaining tests cover the nesting limit and telling a problem
 * from other input.
 */
#include <gtest/gtest.h>

#include "dialogue/reading.h"
#include "parser/problem.h"
#include "rules/canonical.h"
#include "tests/unit/helpers.h"

namespace {

using Parser::Status;

// The sequent's line, or "line L, column C: message".
std::string outcome(const Parser::Problem& problem) {
  // An error takes precedence: whatever sequent stands beside one is not looked at, so a refused
  // row checks only the place and the message.
  if (!problem.error) return problem.sequent;
  return "line " + std::to_string(problem.error->line) + ", column " + std::to_string(problem.error->column) + ": " +
         problem.error->message;
}

// Rows name their fields, so one that leaves out status or line still asserts the default given
// here.
struct Case {
  std::string_view text, expected;  // the problem; its sequent or where it goes wrong
  // Not_stated is also what a header saying Unknown gives, and a status line that comes after the
  // conjecture.
  Status status = Status::Not_stated;
  // Stays 0 when no fof statement was begun, as in the row of comments alone and the one starting
  // with cnf.
  std::size_t line = 1;  // of the conjecture, else of the first statement
};

// Lines and columns count from 1, and a missing token is reported where it should have stood:
// "fof(c, conjecture, a -o a)" has 26 characters, so its missing '.' is at column 27. Expected
// sequents have parentheses around each compound formula, with negations cancelled in pairs: ^^^
// comes back as ^, and c^^ would be c.
const Case problems[] = {
    {.text = "fof(id, conjecture, a -o a).", .expected = "|- (a -o a)"},
    {.text = "fof(a1, axiom, a).\nfof(h, hypothesis, a -o b).\nfof(mp, conjecture, b).\n",
     .expected = "a, (a -o b) |- b",
     .line = 3},
    {.text = "% Status   : Theorem\nfof(c, conjecture, a -o a).", .expected = "|- (a -o a)", .status = Status::Theorem, .line = 2},
    {.text = "%--\n% Status : Non-Theorem\n%--\n\nfof(contraction, conjecture, a -o a * a).\n",
     .expected = "|- (a -o (a * a))",
     .status = Status::Non_theorem,
     .line = 5},
    {.text = "% Status:Unknown\nfof(c, conjecture, a).", .expected = "|- a", .line = 2},
    {.text = "fof(c, conjecture, a).\n% Status : Theorem\n", .expected = "|- a"},  // the header only
    {.text = "fof(x, axiom, a).\n% between\n\nfof(y, hypothesis, b). % after\nfof(z, axiom, c).\nfof(g, conjecture, a * b * c).",
     .expected = "a, b, c |- (a * b * c)",
     .line = 6},
    {.text = "fof(  curry ,\n  conjecture ,\n  % a comment inside\n  ( (a * b) -o c )\n  -o\n  (a -o (b -o c))\n) .\n",
     .expected = "|- (((a * b) -o c) -o (a -o (b -o c)))"},
    {.text = "fof(c,conjecture,a -o b -o c).", .expected = "|- (a -o (b -o c))"},  // to the right
    {.text = "fof(c, conjecture, (a -o b) -o c).", .expected = "|- ((a -o b) -o c)"},
    {.text = "fof(c, conjecture, a * b -o c | d).", .expected = "|- ((a * b) -o (c | d))"},  // -o the loosest
    {.text = "fof(c, conjecture, a * b^ | c^^).", .expected = "line 1, column 27: expected '*' again, not '|': connectives mix only in parentheses"},
    {.text = "fof(c, conjecture, a * b^).", .expected = "|- (a * b^)"},  // ^ the tightest
    {.text = "fof(c, conjecture, (a * b)^ -o a^ | b^).", .expected = "|- ((a * b)^ -o (a^ | b^))"},
    {.text = "fof(c, conjecture, (a -o b -o c)^^^).", .expected = "|- (a -o (b -o c))^"},
    {.text = "fof(c, conjecture, (a | b) | c).", .expected = "|- ((a | b) | c)"},
    {.text = "fof(c, conjecture, 1 * bot -o 1).", .expected = "|- ((1 * bot) -o 1)"},
    {.text = "fof(o, axiom, o).\nfof(c, conjecture, o^ -o o -o o).", .expected = "o |- (o^ -o (o -o o))", .line = 2},
    {.text = "fof(1, conjecture, top_1 * p_q2R -o o_0).", .expected = "|- ((top_1 * p_q2R) -o o_0)"},
    {.text = "fof(c,\r\n\tconjecture,\r\n\ta).\r\n", .expected = "|- a"},
    {.text = "fof(c, conjecture, a -o a)", .expected = "line 1, column 27: expected '.'"},
    {.text = "fof(c, conjecture, (a -o a).\n", .expected = "line 1, column 28: expected an operator or ')'"},
    {.text = "fof(c, conjecture, a,\n  [file]).", .expected = "line 1, column 21: expected an operator or ')'"},
    {.text = "fof(c, lemma, a).", .expected = "line 1, column 8: expected the role axiom, hypothesis or conjecture, not lemma"},
    {.text = "fof(c, (a)).", .expected = "line 1, column 8: expected the role axiom, hypothesis or conjecture"},
    {.text = "fof(c, conjecture, a # b).", .expected = "line 1, column 22: expected an operator or ')'"},
    {.text = "fof(c, conjecture, A).", .expected = "line 1, column 20: expected a formula"},
    {.text = "fof(c, conjecture, -a).", .expected = "line 1, column 20: expected a formula"},
    {.text = "fof(c, conjecture, é).", .expected = "line 1, column 20: expected a formula"},
    {.text = "fof(C, conjecture, a).", .expected = "line 1, column 5: expected a name"},
    {.text = "fof c.", .expected = "line 1, column 5: expected '('"},
    {.text = "cnf(c, conjecture, a).", .expected = "line 1, column 1: expected 'fof' or the end of the text", .line = 0},
    {.text = "% only comments\n", .expected = "line 2, column 1: expected a conjecture", .line = 0},
    {.text = "fof(a, axiom, a).", .expected = "line 1, column 18: expected a conjecture"},
    {.text = "fof(c, conjecture, a).\nfof(d, conjecture, b).", .expected = "line 2, column 8: expected one conjecture, not a second"},
    {.text = "fof(c, conjecture, a).\n  fof(d, axiom,\n a & b).", .expected = "line 3, column 4: expected a connective of MLL: & is outside MLL"},
    {.text = "fof(c, conjecture, a + b).", .expected = "line 1, column 22: expected a connective of MLL: + is outside MLL"},
    {.text = "fof(c, conjecture, !a -o a).", .expected = "line 1, column 20: expected a connective of MLL: ! is outside MLL"},
    {.text = "fof(c, conjecture, a -o ?a).", .expected = "line 1, column 25: expected a connective of MLL: ? is outside MLL"},
    {.text = "fof(c, conjecture, a * top).", .expected = "line 1, column 24: expected a connective of MLL: top is outside MLL"},
    {.text = "fof(c, conjecture, 0 -o a).", .expected = "line 1, column 20: expected a connective of MLL: 0 is outside MLL"},
    {.text = "% Status : Theorem\nfof(c, conjecture, a * b & c).",
     .expected = "line 2, column 26: expected a connective of MLL: & is outside MLL",
     .status = Status::Theorem,
     .line = 2},
    {.text = "fof(top, axiom, a).\nfof(0, conjecture, a).", .expected = "a |- a", .line = 2},  // names, not connectives
};

// Each problem's sequent, status and line, or where it goes wrong.
TEST(Problem, Reading) {
  for (const Case& c : problems) {
    SCOPED_TRACE(std::string(c.text));
    Parser::Problem problem = Parser::read_problem(c.text);
    EXPECT_EQ(outcome(problem), c.expected);
    EXPECT_EQ(problem.status, c.status);
    EXPECT_EQ(problem.line, c.line);
  }
}

// A sequent in the problems' notation, as a user types it, without a file.
TEST(Problem, ReadingASequent) {
  // Hides the outer Case inside this test; status and line are not checked for a typed sequent.
  struct Case {
    std::string_view text, expected;
  };
  // Without '|-' all the formulas go to the right: "a, b" gives "|- a, b". Either side may be
  // empty, but not both. The errors list '|-' among the tokens expected only until one has been
  // read, hence the two different endings for "a b" and "a |- b |- c".
  const Case cases[] = {
      {"a, a -o b |- b", "a, (a -o b) |- b"},
      {"|- a^ | a", "|- (a^ | a)"},
      {"a * b", "|- (a * b)"},
      {"a, b", "|- a, b"},
      {"a |-", "a |-"},
      {"o |- o -o o", "o |- (o -o o)"},
      {"a * b |- a,\n b", "(a * b) |- a, b"},
      {"a & b |- a", "line 1, column 3: expected a connective of MLL: & is outside MLL"},
      {"a -o", "line 1, column 5: expected a formula"},
      {"|-", "line 1, column 3: expected a formula"},
      {"a |- b |- c", "line 1, column 8: expected an operator, ',' or the end of the text"},
      {"a b", "line 1, column 3: expected an operator, ',', '|-' or the end of the text"},
      {"a * b | c", "line 1, column 7: expected '*' again, not '|': connectives mix only in parentheses"},
      {"fof(c, conjecture, a).", "line 1, column 4: expected an operator, ',', '|-' or the end of the text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(outcome(Parser::read_problem_sequent(c.text)), c.expected);
  }
}

// Every sequent line made reads back, in the linear-logic notation, to the flat form of the
// structure the problem's formulas denote.
TEST(Problem, SequentLinesReadBack) {
  std::vector<Parser::Problem> made;
  for (const Case& c : problems) made.push_back(Parser::read_problem(c.text));
  // These add what the table's conjectures lack, such as a negated implication on the left, and go
  // through the other entry point.
  for (std::string_view text : {"a, a -o b |- b", "o, o -o o |- o", "o^, o |- 1 * bot", "(a -o b)^ |- a * b^"})
    made.push_back(Parser::read_problem_sequent(text));
  for (const Parser::Problem& problem : made) {
    // Refused rows were collected as well and are passed over. A row that wrongly began to fail
    // would thus be skipped here and caught by the Reading test.
    if (problem.error) continue;
    SCOPED_TRACE(problem.sequent);
    Prove::Reading reading = Prove::read_line_text(problem.sequent);
    // Fatal, because the structure is dereferenced below.
    ASSERT_TRUE(reading.structure) << Prove::where_it_went_wrong(reading);
    EXPECT_TRUE(reading.formula);
    // Only the problem's side is normalised, so the line reader has to return its structure in
    // that form already.
    EXPECT_EQ(Testing::shown(*reading.structure), Testing::shown(Prove::normalise(*problem.structure, true)));
  }
}

// The text nests three deep, as implications count along with parentheses: the outer '(', the
// right side of -o, then the '(' at column 26. The second argument is not itself the depth: 12 is
// reported as a depth of 2, which the last '(' exceeds, while 16 leaves room for it.
TEST(Problem, NestingBeyondTheLimitIsRefused) {
  EXPECT_EQ(outcome(Parser::read_problem("fof(c, conjecture, (a -o (b))).", 16)), "|- (a -o b)");
  EXPECT_EQ(outcome(Parser::read_problem("fof(c, conjecture, (a -o (b))).", 12)),
            "line 1, column 26: expected parentheses and implications nested no deeper than 2");
}

TEST(Problem, IsAProblem) {
  struct Case {
    std::string_view path, text;
    bool expected;
  };
  // A path ending in .p is enough, even with empty text; .p elsewhere in the name is not.
  // Otherwise the text decides: past blanks and comments it must open with the word fof and a '(',
  // so neither "fofa" nor a commented-out statement counts.
  const Case cases[] = {
      {"sample.p", "", true},
      {"sample.txt", "% a header\n\n  fof(c, conjecture, a).", true},
      {"-", "fof (c, conjecture, a).", true},
      {"sample.txt", "a |- a", false},
      {"sample.p.txt", "fofa", false},
      {"sample.txt", "% fof(c, conjecture, a).\na", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::string(c.text));
    EXPECT_EQ(Parser::is_problem_text(c.path, c.text), c.expected);
  }
}

}  // namespace
