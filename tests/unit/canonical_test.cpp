/*
 * Checks the rewrites that bring a structure into canonical form, in three ways. Tables compare
 * printed results with expected text. Identity checks show that a structure with nothing to change
 * comes back as the same node, and that one held elsewhere keeps its contents. Random and deeply
 * nested structures are then run through plain versions of the operations, defined here with
 * freshly built lists, and both results must agree, so sharing and reuse of lists may not alter an
 * answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/large_stack.h"
#include "rules/canonical.h"
#include "rules/path.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;

struct Case {
  // Expected text has the form that Testing::shown prints, with two spaces before each separator;
  // the input is typed with one.
  std::string_view input, expected;
};

void check(const std::function<Structure(const Structure&)>& operation, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(Testing::shown(operation(Testing::parse(c.input))), c.expected);
  }
}

// The rows fix the order in a list at every level: negated atoms, then 1, then other names
// alphabetically with bot among them, then pars, then times. So "[ bot | 1 | a ]" gives 1, a, bot.
// Duplicates are kept.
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

// A par directly inside a par gives way to its elements, in their typed order, and pars below a
// times are flattened too. "[ [ a ] ]" stops at "[ a ]", since removing the last bracket is the
// work of unwrap_singletons.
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

// A one-element par holding a par yields the inner par as it stands, so "( a )" survives in "[ [ (
// a ) | b ] ]". Otherwise the inner list's elements are still unwrapped: "( ( [ a ] ) )" loses its
// outer bracket, then [ a ] becomes a, leaving "( a )".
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
  // Unwrapping has to precede flattening: the par in "[ c | ( [ b | a ] ) ]" lies directly in the
  // outer par only once its one-element times is gone.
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
  // An empty par spliced into a par adds nothing and vanishes, while inside a times it stays as an
  // element.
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
  // Paths count from 1, so {1} removes b. The rest keeps its typed order, which also shows that
  // the sort above left s alone.
  EXPECT_EQ(Testing::shown(Prove::remove_at({1}, s)), "[ a  | ( d  * c ) ]");
  EXPECT_EQ(Testing::shown(Prove::normalise(s, true)), "[ a  | b  | ( c  * d ) ]");
  EXPECT_EQ(Testing::shown(s), "[ b  | a  | ( d  * c ) ]");
  EXPECT_TRUE(copy.same_node(s));
  // A fresh structure passed on is rewritten in place, with the same result.
  EXPECT_EQ(Testing::shown(Prove::remove_at({3, 1}, Prove::replace_at({2}, s, Testing::parse("1")))), "[ b  | 1  | ( c ) ]");
  EXPECT_EQ(Testing::shown(Prove::sort_structure(Testing::parse("[ b | a ]"))), "[ a  | b ]");
}

}  // namespace

namespace {

using Types::Kind;

// The four operations restated plainly, element by element, as their definitions read.
Structure plain_unwrap(const Structure& s) {
  if (s.is_atom()) return s;
  std::vector<Structure> list = s.elements();
  Structure target = s;
  if (list.size() == 1) {
    // Returned without looking inside, so one-element lists within the inner par stay. A times in
    // a times becomes the target instead, and its elements are unwrapped.
    if (list[0].is_atom() || (s.kind() == Kind::Par && list[0].kind() == Kind::Par)) return list[0];
    target = list[0];
  }
  std::vector<Structure> out;
  for (const Structure& e : target.elements()) out.push_back(plain_unwrap(e));
  return Structure::compound(target.kind(), out);
}

void plain_splice(const Structure& s, Kind kind, std::vector<Structure>& out);

Structure plain_flatten(const Structure& s, Kind kind) {
  if (s.is_atom()) return s;
  std::vector<Structure> out;
  if (s.kind() == kind)
    plain_splice(s, kind, out);
  else
    for (const Structure& e : s.elements()) out.push_back(plain_flatten(e, kind));
  return Structure::compound(s.kind(), out);
}

// Goes down through a whole run of lists of one kind, adding to the caller's single list, so
// nesting of any depth ends up flat. An empty list adds nothing.
void plain_splice(const Structure& s, Kind kind, std::vector<Structure>& out) {
  for (const Structure& e : s.elements()) {
    if (e.kind() == kind)
      plain_splice(e, kind, out);
    else
      out.push_back(plain_flatten(e, kind));
  }
}

Structure plain_sort(const Structure& s) {
  if (s.is_atom()) return s;
  std::vector<Structure> out;
  for (const Structure& e : s.elements()) out.push_back(plain_sort(e));
  std::stable_sort(out.begin(), out.end(), [](const Structure& a, const Structure& b) { return structural_compare(a, b) < 0; });
  return Structure::compound(s.kind(), out);
}

Structure plain_normalise(const Structure& s, bool sort) {
  Structure r = plain_flatten(plain_flatten(plain_unwrap(s), Kind::Par), Kind::Times);
  return sort ? plain_sort(r) : r;
}

// The hash is compared too, because a list changed in place could have the right contents and
// still carry its earlier hash.
void expect_same(const Structure& got, const Structure& expected) {
  EXPECT_TRUE(structural_equal(got, expected));
  EXPECT_EQ(got.hash(), expected.hash());
  EXPECT_EQ(Types::to_console(got), Types::to_console(expected));
}

// Random structures with long lists, typed ones and sorted ones rewritten at a random place (their
// lists then hold few runs), normalise exactly as the operations' plain definitions do.
TEST(Canonical, AgreesWithThePlainDefinitionsOnRandomStructures) {
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    Structure typed = Testing::random_structure(random, 4, std::size_t{12} << (round % 3 * 3));
    SCOPED_TRACE(Types::to_console(typed));
    expect_same(Prove::unwrap_singletons(typed), plain_unwrap(typed));
    expect_same(Prove::flatten_par(typed), plain_flatten(typed, Kind::Par));
    expect_same(Prove::flatten_times(typed), plain_flatten(typed, Kind::Times));
    expect_same(Prove::sort_structure(typed), plain_sort(typed));
    Structure sorted = plain_normalise(typed, true);
    // Each edit starts from the same sorted structure, not from the previous edit. An atom or an
    // empty list offers no element to edit and ends the loop.
    for (int edit = 0; edit < 5 && sorted.is_compound() && !sorted.elements().empty(); ++edit) {
      Prove::Path path;
      // Takes at least one step, so the path never names the root, then goes deeper with an even
      // chance each time until an atom or empty list stops it.
      for (Structure at = sorted; at.is_compound() && !at.elements().empty() && (path.empty() || random() % 2);) {
        std::size_t i = random() % at.elements().size();
        path.push_back(static_cast<std::int64_t>(i) + 1);
        at = at.elements()[i];
      }
      Structure rewritten = random() % 2 ? Prove::remove_at(path, sorted)
                                         : Prove::replace_at(path, sorted, Testing::random_structure(random, 2, 6));
      for (bool sort : {true, false}) expect_same(Prove::normalise(rewritten, sort), plain_normalise(rewritten, sort));
    }
  }
}

// Chains nested thousands deep, in runs of one kind with one-element lists and wider lists among
// them, flatten and normalise as the plain definitions do.
TEST(Canonical, DeepChainsAgreeWithThePlainDefinitions) {
  Prove::run_with_large_stack([] {  // walks that recurse once per level
    std::mt19937 random(5);
    for (int round = 0; round < 4; ++round) {
      Structure s = Structure::atom("a");
      for (int depth = 0; depth < 3000; ++depth) {
        // The kind changes every 1, 8, 15 or 22 levels as the rounds go by, so round 0 alternates
        // strictly and the later ones have runs to splice.
        Kind kind = (depth / (1 + round * 7)) % 2 ? Kind::Par : Kind::Times;
        std::vector<Structure> list{s};
        if (random() % 4 != 0) list.push_back(Testing::random_structure(random, 1, 3));
        s = Structure::compound(kind, list);
      }
      expect_same(Prove::flatten_par(s), plain_flatten(s, Kind::Par));
      expect_same(Prove::flatten_times(s), plain_flatten(s, Kind::Times));
      for (bool sort : {true, false}) expect_same(Prove::normalise(s, sort), plain_normalise(s, sort));
    }
  });
}

}  // namespace
