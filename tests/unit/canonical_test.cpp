#include <gtest/gtest.h>

#include <functional>

#include "rules/canonical.h"
#include "rules/path.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;

struct Case {
  std::string_view input, expected;
};

void check(const std::function<Structure(const Structure&)>& operation, std::initializer_list<Case> cases) {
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

TEST(Canonical, Normalise) {
  check([](const Structure& s) { return Prove::normalise(s, true); }, {
      {"[ c | ( [ b | a ] ) ]", "[ a  | b  | c ]"},
      {"[ [ ( a ) | b ] ]", "[ b  | ( a ) ]"},
  });
  check([](const Structure& s) { return Prove::normalise(s, false); }, {
      {"[ c | ( b ) ]", "[ c  | b ]"},
  });
}

TEST(Canonical, EmptyListsAndUnwrappingOncePerNode) {
  Structure empty = Structure::par({});
  EXPECT_TRUE(Prove::unwrap_singletons(empty).same_node(empty));
  EXPECT_TRUE(Prove::sort_structure(empty).same_node(empty));
  EXPECT_EQ(Testing::shown(Prove::flatten_par(Structure::par({Structure::atom("a"), empty}))), "[ a ]");
  EXPECT_EQ(Testing::shown(Prove::flatten_par(Structure::times({Structure::atom("a"), empty}))), "( a  * [ ] )");
  // One pass unwraps each node once: what it uncovers, a second pass unwraps.
  Structure once = Prove::unwrap_singletons(Testing::parse("[ ( a ) ]"));
  EXPECT_EQ(Testing::shown(once), "( a )");
  EXPECT_EQ(Testing::shown(Prove::unwrap_singletons(once)), "a");
}

TEST(Canonical, UntouchedSubtreesStayShared) {
  Structure s = Testing::parse("[ c | ( a * b ) | ( d * [ e | f ] ) ]");
  EXPECT_TRUE(Prove::unwrap_singletons(s).same_node(s));
  EXPECT_TRUE(Prove::flatten_par(s).same_node(s));
  EXPECT_TRUE(Prove::flatten_times(s).same_node(s));
  EXPECT_TRUE(Prove::sort_structure(s).same_node(s));
  Structure sorted = Prove::sort_structure(Testing::parse("[ ( a * b ) | -c ]"));
  EXPECT_EQ(Testing::shown(sorted), "[ -c  | ( a  * b ) ]");
}

}  // namespace

namespace {

// A rewrite may reuse the list of a structure it alone holds, and never one that is shared.
TEST(Canonical, ReusingListsNeverChangesASharedStructure) {
  Structure s = Testing::parse("[ b | a | ( d * c ) ]");
  Structure copy = s;
  EXPECT_EQ(Testing::shown(Prove::sort_structure(s)), "[ a  | b  | ( c  * d ) ]");
  EXPECT_EQ(Testing::shown(Prove::remove_at({1}, s)), "[ a  | ( d  * c ) ]");
  EXPECT_EQ(Testing::shown(Prove::normalise(s, true)), "[ a  | b  | ( c  * d ) ]");
  EXPECT_EQ(Testing::shown(s), "[ b  | a  | ( d  * c ) ]");
  EXPECT_TRUE(copy.same_node(s));
  // A fresh structure passed on is rewritten in place, with the same result.
  EXPECT_EQ(Testing::shown(Prove::remove_at({3, 1}, Prove::replace_at({2}, s, Testing::parse("1")))), "[ b  | 1  | ( c ) ]");
  EXPECT_EQ(Testing::shown(Prove::sort_structure(Testing::parse("[ b | a ]"))), "[ a  | b ]");
}

}  // namespace
