#include <gtest/gtest.h>

#include "prove/canonical.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;

struct Case {
  std::string_view input, expected;
};

void check(Structure (*operation)(const Structure&), std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(Testing::shown(operation(Testing::parse(c.input))), c.expected);
  }
}

TEST(Canonical, SortStructure) {
  check(Prove::sort_structure, {
      {"[ a | b | 1 | ( -a * -b * bot ) ]", "[ 1  | a  | b  | ( -a  * -b  * bot ) ]"},
      {"( [ c | b ] * a * -d )", "( -d  * a  * [ b  | c ] )"},
      {"( [ a | b ] * [ a ] )", "( [ a ]  * [ a  | b ] )"},
      {"[ a | a | -a ]", "[ -a  | a  | a ]"},
      {"[ a | [ c | b ] ]", "[ a  | [ b  | c ] ]"},
      {"[ a | -b ]", "[ -b  | a ]"},
      {"[ ab | a ]", "[ a  | ab ]"},
      {"[ bot | 1 | a ]", "[ 1  | a  | bot ]"},
      {"[ ( a * b ) | [ c | d ] ]", "[ [ c  | d ]  | ( a  * b ) ]"},
      {"[ e | d | c | b | a | f | a ]", "[ a  | a  | b  | c  | d  | e  | f ]"},
      {"a", "a"},
  });
}

TEST(Canonical, FlattenPar) {
  check(Prove::flatten_par, {
      {"[ a | [ b | [ c | d ] ] | e ]", "[ a  | b  | c  | d  | e ]"},
      {"( a * [ b | [ c ] ] )", "( a  * [ b  | c ] )"},
      {"[ [ a ] ]", "[ a ]"},
      {"( ( a * b ) * c )", "( ( a  * b )  * c )"},
      {"[ d | [ c | [ b ] ] | a ]", "[ d  | c  | b  | a ]"},
      {"-a", "-a"},
  });
}

TEST(Canonical, FlattenTimes) {
  check(Prove::flatten_times, {
      {"( a * ( b * ( c * d ) ) * e )", "( a  * b  * c  * d  * e )"},
      {"[ a | ( b * ( c ) ) ]", "[ a  | ( b  * c ) ]"},
      {"[ [ a | b ] | c ]", "[ [ a  | b ]  | c ]"},
  });
}

TEST(Canonical, UnwrapSingletons) {
  check(Prove::unwrap_singletons, {
      {"[ a ]", "a"},
      {"( -a )", "-a"},
      {"[ a | ( b ) | ( c * ( d ) ) ]", "[ a  | b  | ( c  * d ) ]"},
      {"[ ( a * ( b ) ) ]", "( a  * b )"},
      {"( [ ( a ) | b ] )", "[ a  | b ]"},
      {"[ ( a ) ]", "( a )"},
      {"( ( [ a ] ) )", "( a )"},
      {"[ [ ( a ) | b ] ]", "[ ( a )  | b ]"},
      {"bot", "bot"},
  });
}

TEST(Canonical, EmptyListsAndTheFullSequence) {
  using Prove::normalise;
  Structure empty = Structure::par({});
  EXPECT_TRUE(Prove::unwrap_singletons(empty).same_node(empty));
  EXPECT_TRUE(Prove::sort_structure(empty).same_node(empty));
  EXPECT_EQ(Testing::shown(Prove::flatten_par(Structure::par({Structure::atom("a"), empty}))), "[ a ]");
  EXPECT_EQ(Testing::shown(Prove::flatten_par(Structure::times({Structure::atom("a"), empty}))), "( a  * [ ] )");
  EXPECT_EQ(Testing::shown(normalise(Testing::parse("[ c | ( [ b | a ] ) ]"), true)), "[ a  | b  | c ]");
  EXPECT_EQ(Testing::shown(normalise(Testing::parse("[ [ ( a ) | b ] ]"), true)), "[ b  | ( a ) ]");
  EXPECT_EQ(Testing::shown(normalise(Testing::parse("[ c | ( b ) ]"), false)), "[ c  | b ]");
  // unwrapping is not idempotent; the others are
  Structure once = Prove::unwrap_singletons(Testing::parse("[ ( a ) ]"));
  EXPECT_EQ(Testing::shown(Prove::unwrap_singletons(once)), "a");
}

TEST(Canonical, UntouchedSubtreesStayShared) {
  Structure s = Testing::parse("[ c | ( a * b ) | ( d * [ e | f ] ) ]");
  for (auto op : {Prove::unwrap_singletons, Prove::flatten_par, Prove::flatten_times, Prove::sort_structure})
    EXPECT_TRUE(op(s).same_node(s));
  Structure sorted = Prove::sort_structure(Testing::parse("[ ( a * b ) | -c ]"));
  EXPECT_EQ(Testing::shown(sorted), "[ -c  | ( a  * b ) ]");
}

}  // namespace
