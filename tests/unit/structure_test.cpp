#include <gtest/gtest.h>

#include "tests/unit/helpers.h"

namespace {

using Testing::parse;
using Types::Structure;

TEST(StructuralOrder, ComparesByKindThenNameThenList) {
  struct Case {
    std::string_view lower, higher;
  };
  const Case cases[] = {
      {"-z", "a"},                  // NegAtom before Atom, whatever the names
      {"a", "[ a ]"},               // every atom before every par
      {"[ z ]", "( a )"},           // par before times
      {"1", "B"},                   // digits, upper case, "_", lower case
      {"B", "_x"},
      {"_x", "a"},
      {"a", "ab"},                  // a prefix first
      {"ab", "b"},
      {"b", "bot"},
      {"[ a ]", "[ a | b ]"},       // a shorter list that is a prefix first
      {"[ a | b ]", "[ b ]"},
      {"( a * [ b ] )", "( a * ( b ) )"},
  };
  // Each pair is compared both ways round, so an order that answers "less" in both directions
  // fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lower) + " < " + std::string(c.higher));
    Structure a = parse(c.lower), b = parse(c.higher);
    EXPECT_LT(structural_compare(a, b), 0);
    EXPECT_GT(structural_compare(b, a), 0);
    EXPECT_FALSE(structural_equal(a, b));
    // The text is parsed a second time, so this does not merely compare an object with itself.
    EXPECT_EQ(structural_compare(a, parse(c.lower)), 0);
    EXPECT_TRUE(structural_equal(a, parse(c.lower)));
    EXPECT_EQ(a.hash(), parse(c.lower).hash());
  }
}

// An empty par comes after an atom, whatever its name, but before a filled par and an empty times.
// For the names, "~" is byte 126 and the other begins with byte 195; read as signed, 195 would be
// -61 and sort first.
TEST(StructuralOrder, EmptyListsAndBytesAboveAscii) {
  Structure empty_par = Structure::par({});
  EXPECT_LT(structural_compare(Structure::atom("zzz"), empty_par), 0);
  EXPECT_LT(structural_compare(empty_par, parse("[ a ]")), 0);
  EXPECT_LT(structural_compare(empty_par, Structure::times({})), 0);
  // names compare as unsigned bytes
  EXPECT_LT(structural_compare(Structure::atom("~"), Structure::atom("\xc3\xa9")), 0);
  EXPECT_LT(structural_compare(Structure::atom(""), Structure::atom("1")), 0);
}

// Order inside a list, the sign of an atom and the kind of bracket each count, even where the
// elements are the same.
TEST(StructuralEquality, NeverReorders) {
  EXPECT_FALSE(structural_equal(parse("[ a | b ]"), parse("[ b | a ]")));
  EXPECT_FALSE(structural_equal(parse("-a"), parse("a")));
  EXPECT_FALSE(structural_equal(parse("[ a ]"), parse("( a )")));
}

// The unordered hash forgets the order of every list and nothing else: the kinds, the names, the
// nesting and how often each element occurs all count. Lists past one chunk (64 elements) included.
TEST(UnorderedHash, EqualExactlyUpToTheOrderOfLists) {
  std::string in_order = "[ ", reversed = "[ y", one_twice = "[ y | x0";  // x0 ... x99 and y
  for (int i = 0; i < 100; ++i) {
    in_order += "x" + std::to_string(i) + " | ";
    reversed += " | x" + std::to_string(99 - i);
    if (i < 99) one_twice += " | x" + std::to_string(i);  // x0 twice, x99 not
  }
  in_order += "y ]", reversed += " ]", one_twice += " ]";
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"[ a | ( b * -c ) ]", "[ ( -c * b ) | a ]", true},
      {"( [ a | b ] * [ c | d ] )", "( [ d | c ] * [ b | a ] )", true},
      {"[ a | b ]", "( a * b )", false},          // the kind
      {"[ a | -a ]", "[ a | a ]", false},         // negation
      {"[ a | a | b ]", "[ a | b | b ]", false},  // how often
      {"[ a | [ b ] ]", "[ a | b ]", false},      // the nesting
      {"[ a | ( b * c ) ]", "[ ( a * b ) | c ]", false},
      {in_order, reversed, true},
      {in_order, one_twice, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "  /  " + std::string(c.b));
    EXPECT_EQ(parse(c.a).unordered_hash() == parse(c.b).unordered_hash(), c.equal);
  }
}

TEST(Units, EachTesterNamesOneKindAndName) {
  struct Case {
    std::string_view input;
    bool one, bot, negated_bot;
  };
  const Case cases[] = {
      {"1", true, false, false},     {"bot", false, true, false}, {"-bot", false, false, true},
      {"b", false, false, false},    {"-b", false, false, false}, {"bott", false, false, false},
      {"[ 1 ]", false, false, false}, {"( bot )", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Structure s = parse(c.input);
    EXPECT_EQ(Types::is_one(s), c.one);
    EXPECT_EQ(Types::is_bot(s), c.bot);
    EXPECT_EQ(Types::is_negated_bot(s), c.negated_bot);
  }
  EXPECT_EQ(Types::one(), parse("1"));
  EXPECT_EQ(Types::bot(), parse("bot"));
}

TEST(ConsoleForm, WritesEachKind) {
  struct Case {
    Structure s;
    std::string_view expected;
  };
  // Each atom and each closing bracket brings its own trailing space, and the separator starts
  // with another, hence the two spaces before "|" in "[ a  | b ] ".
  const Case cases[] = {
      {parse("[ a | b ]"), "[ a  | b ] "},
      {parse("[ a | ( -b * 1 ) ]"), "[ a  | ( -b  * 1 ) ] "},
      {parse("[ a ]"), "[ a ] "},
      {Structure::par({}), "[ ] "},
      {Structure::times({}), "( ) "},
      {parse("-a"), "-a "},
      {parse("bot"), "bot "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Types::to_console(c.s), c.expected);
  }
}

}  // namespace

namespace {

// Whether any node of a is a node of b.
bool shares_a_node(const Structure& a, const Structure& b) {
  if (a.same_node(b)) return true;
  // The first loop looks for all of a inside b, the second goes down into a, so together they
  // reach every pair of nodes. Many pairs are met more than once, so this suits small structures
  // only.
  for (const Structure& e : b.elements())
    if (shares_a_node(a, e)) return true;
  for (const Structure& e : a.elements())
    if (shares_a_node(e, b)) return true;
  return false;
}

TEST(UnsharedCopy, EqualInEveryListOrderAndSharingNothing) {
  std::vector<Structure> cases{Structure::times({Structure::par({}), Structure::atom("1")})};  // an empty list
  for (std::string_view text : {"a", "-bot", "( 1 * [ b | -a | [ c ] ] * ( a ) )", "[ [ a | a ] | ( a ) | [ a | a ] ]"})
    cases.push_back(parse(text));
  for (const Structure& s : cases) {
    SCOPED_TRACE(Testing::shown(s));
    Structure copy = Types::unshared_copy(s);
    EXPECT_EQ(copy, s);
    EXPECT_EQ(copy.hash(), s.hash());
    EXPECT_FALSE(shares_a_node(copy, s));
  }
  Structure chain = Structure::atom("b");  // a long chain, copied without recursion
  // Each round puts the chain so far inside a new times, so b ends up 10000 levels deep in a
  // structure of 20001 nodes. The comparison below has to cope with that depth as well.
  for (int i = 0; i < 10000; ++i) chain = Structure::times({Structure::atom("a"), chain});
  EXPECT_EQ(Types::unshared_copy(chain), chain);
}

}  // namespace
