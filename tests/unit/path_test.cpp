/*
 * Checks removal and replacement of the element at a path, a list of positions counted from 1 and
 * followed from the root inwards. Results are compared in console form, and paths that do not fit
 * by the number of the internal error they raise.
 */
#include <gtest/gtest.h>

#include "rules/internal_error.h"
#include "rules/path.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Path;
using Testing::parse;
using Testing::shown;

TEST(Path, RemoveAt) {
  struct Case {
    Path path;
    std::string_view input, expected;
  };
  // For {1, 2} the walk enters ( a * b ) and removes its second element, b. The one-element ( a )
  // stays, and so does an empty par: removal does not normalise.
  const Case cases[] = {
      {{1, 2}, "[ ( a * b ) | c ]", "[ ( a )  | c ]"},
      {{2}, "[ a | b | c ]", "[ a  | c ]"},
      {{1}, "[ a ]", "[ ]"},
      {{1}, "[ ( a * b ) | c ]", "[ c ]"},
      {{4}, "[ a | b ]", "[ a  | b ]"},       // past the end: nothing
      {{3, 5}, "[ a | b ]", "[ a  | b ]"},
      {{1, 1}, "[ a | b ]", "[ a  | b ]"},    // runs into an atom: nothing
      {{}, "a", "a"},
      {{0}, "a", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(shown(Prove::remove_at(c.path, parse(c.input))), c.expected);
  }
  // An empty par comes back unchanged for these two paths, which are errors 4 and 8 on the
  // non-empty [ a ] below.
  EXPECT_EQ(shown(Prove::remove_at({}, Prove::Structure::par({}))), "[ ]");
  EXPECT_EQ(shown(Prove::remove_at({0}, Prove::Structure::par({}))), "[ ]");
}

TEST(Path, ReplaceAtKeepsLengthsAndInsertsAsGiven) {
  EXPECT_EQ(shown(Prove::replace_at({2, 1}, parse("[ a | ( b * c ) ]"), parse("1"))), "[ a  | ( 1  * c ) ]");
  EXPECT_EQ(shown(Prove::replace_at({1}, parse("[ a | b ]"), parse("[ x | y ]"))), "[ [ x  | y ]  | b ]");
  Prove::Structure s = parse("[ a | ( b * c ) | d ]");
  // Replacing element 1 keeps the positions of the others, so 3 still means d in the second call.
  EXPECT_EQ(shown(Prove::remove_at({3}, Prove::replace_at({1}, s, parse("1")))), "[ 1  | ( b  * c ) ]");
  EXPECT_EQ(shown(s), "[ a  | ( b  * c )  | d ]");  // the argument is unchanged
}

TEST(Path, PathsThatDoNotFitGiveInternalErrors) {
  struct Case {
    Path path;
    std::string_view input;
    int number;
  };
  // An empty path into a non-empty compound gives 4, and a position below 1 gives 8 at whatever
  // depth it is met: {1, 0} fails on its second step.
  const Case cases[] = {
      {{}, "[ a ]", 4},
      {{0}, "[ a ]", 8},
      {{-3}, "[ a | b ]", 8},
      {{1, 0}, "[ ( a * b ) ]", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    for (bool remove : {true, false}) {
      try {
        if (remove)
          Prove::remove_at(c.path, parse(c.input));
        else
          Prove::replace_at(c.path, parse(c.input), parse("1"));
        // Reached only when the call returned normally; both operations must raise the same number
        // for the same path.
        ADD_FAILURE() << "no report";
      } catch (const Prove::Internal_error& e) {
        EXPECT_EQ(e.number, c.number);
      }
    }
  }
}

}  // namespace
