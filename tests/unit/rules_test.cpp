/*
 * Checks which instances the rules ai, dlis, u1 and u2 find in a structure, in what order, and
 * what applying them gives. The first tests compare hand-written tables with listings made by
 * finding the instances and applying each one. Later tests take random structures and compare the
 * rules, and the atom sets they rest on, with plain recomputation or with the rules' own listings.
 * Fixed seeds make the random cases repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "rules/atoms.h"
#include "rules/canonical.h"
#include "rules/rules.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Instance;
using Prove::Rule;
using Testing::parse;
using Testing::shown;

// Positions are joined by commas, as in "[2,1]"; an empty path gives "[]".
std::string path_text(const Prove::Path& p) {
  std::string out = "[";
  for (std::size_t i = 0; i < p.size(); ++i) out += (i ? "," : "") + std::to_string(p[i]);
  return out + "]";
}

// Each instance in the rule's order as "first -> second: result".
std::vector<std::string> listing(const Rule& rule, const Prove::Structure& s) {
  std::vector<std::string> out;
  for (const Instance& found : Prove::instances(rule, s)) {
    std::string text = path_text(found.first.path) + " " + shown(found.first.structure);
    // The unit rules act on a single place and leave the second path empty, so their entries have
    // no arrow.
    if (!found.second.path.empty())
      text += " -> " + path_text(found.second.path) + " " + shown(found.second.structure);
    // Every instance is applied to the same s, so the results are alternatives and not successive
    // steps.
    out.push_back(text + ": " + shown(Prove::apply(rule, found, s)));
  }
  return out;
}

struct Case {
  std::string_view input;  // sorted as the dialogue sorts a typed structure
  std::vector<std::string> expected;
};

void check(const Rule& rule, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    // Paths in the expected text count positions after sorting. In "[ a | b | 1 | ( -a * -b * bot
    // ) ]" the unit 1 moves to the front, so its path is [1] and not [3].
    EXPECT_EQ(listing(rule, Prove::sort_structure(parse(c.input))), c.expected);
  }
}

TEST(RuleAi, InstancesAndResults) {
  // The two partners give way to a single 1, and a par left with that alone is unwrapped: ( b * [
  // -a | a ] ) becomes ( 1 * b ). Equal atoms still count as separate instances, so [ -a | -a | a
  // ] lists two with the same result.
  check(Prove::ai_rule, {
      {"[ -a | a ]", {"[1] -a -> [2] a: 1"}},
      {"[ 1 | bot ]", {"[1] 1 -> [2] bot: 1"}},
      {"[ -bot | bot ]", {"[1] -bot -> [2] bot: 1"}},
      {"[ -a | a | b ]", {"[1] -a -> [2] a: [ 1  | b ]"}},
      {"[ -a | -a | a ]", {"[1] -a -> [3] a: [ -a  | 1 ]", "[2] -a -> [3] a: [ -a  | 1 ]"}},
      {"[ 1 | bot | bot ]", {"[1] 1 -> [2] bot: [ 1  | bot ]", "[1] 1 -> [3] bot: [ 1  | bot ]"}},
      {"[ -a | -b | a | b ]", {"[1] -a -> [3] a: [ -b  | 1  | b ]", "[2] -b -> [4] b: [ -a  | 1  | a ]"}},
      {"[ -a | 1 | a ]", {"[1] -a -> [3] a: [ 1  | 1 ]"}},
      {"( b * [ -a | a ] )", {"[2,1] -a -> [2,2] a: ( 1  * b )"}},
      {"( [ -a | a ] * [ -b | b ] )",
       {"[1,1] -a -> [1,2] a: ( 1  * [ -b  | b ] )", "[2,1] -b -> [2,2] b: ( 1  * [ -a  | a ] )"}},
      {"[ -a | ( a * b ) ]", {}},
      {"( -a * a )", {}},
      {"[ 1 | a | b | ( -a * -b * bot ) ]", {}},
      {"a", {}},
      {"[ [ a | -a ] ]", {"[1,1] -a -> [1,2] a: [ 1 ]"}},  // a typed par in a par is a pair context
      {"( 1 * ( a * -a ) )", {}},                    // a typed times in a times is not
      {"[ a | a ]", {}},
  });
  // Out of structural order, as after the unit rules: the positive atom can come first.
  EXPECT_EQ(listing(Prove::ai_rule, parse("[ a | ( b * c ) | -a ]")), std::vector<std::string>{"[1] a -> [3] -a: [ 1  | ( b  * c ) ]"});
  EXPECT_EQ(listing(Prove::ai_rule, parse("[ bot | 1 ]")), std::vector<std::string>{"[1] bot -> [2] 1: 1"});
}

TEST(RuleDlis, InstancesAndResults) {
  // The first place is an element of a par, the second a factor of a times beside it; the element
  // moves in and forms a par with that factor. Thus [ a | ( -a * b ) ] becomes ( b * [ -a | a ] ).
  // Interaction is not symmetric: bot may move to -bot, whose dual is bot, but -bot may not move
  // to bot, whose dual is 1.
  check(Prove::dlis_rule, {
      {"[ a | b | 1 | ( -a * -b * bot ) ]",
       {"[1] 1 -> [4,3] bot: [ a  | b  | ( -a  * -b  * [ 1  | bot ] ) ]",
        "[2] a -> [4,1] -a: [ 1  | b  | ( -b  * bot  * [ -a  | a ] ) ]",
        "[3] b -> [4,2] -b: [ 1  | a  | ( -a  * bot  * [ -b  | b ] ) ]"}},
      {"[ a | ( -a * b ) ]", {"[1] a -> [2,1] -a: ( b  * [ -a  | a ] )"}},
      {"[ ( a * b ) | ( -a * -b ) ]",
       {"[1] ( -a  * -b ) -> [2,1] a: ( b  * [ a  | ( -a  * -b ) ] )",
        "[1] ( -a  * -b ) -> [2,2] b: ( a  * [ b  | ( -a  * -b ) ] )",
        "[2] ( a  * b ) -> [1,1] -a: ( -b  * [ -a  | ( a  * b ) ] )",
        "[2] ( a  * b ) -> [1,2] -b: ( -a  * [ -b  | ( a  * b ) ] )"}},
      {"[ a | ( [ -a | b ] * c ) ]", {"[1] a -> [2,2] [ -a  | b ]: ( c  * [ -a  | a  | b ] )"}},
      {"( c * [ a | ( -a * b ) ] )", {"[2,1] a -> [2,2,1] -a: ( b  * c  * [ -a  | a ] )"}},
      {"[ 1 | ( bot * bot ) ]",
       {"[1] 1 -> [2,1] bot: ( bot  * [ 1  | bot ] )", "[1] 1 -> [2,2] bot: ( bot  * [ 1  | bot ] )"}},
      {"[ a | -a ]", {}},
      {"( a * -a )", {}},
      {"[ a | ( b * c ) ]", {}},
      {"[ bot | ( 1 * a ) ]", {"[1] bot -> [2,1] 1: ( a  * [ 1  | bot ] )"}},
      {"[ 1 | ( 1 * a ) ]", {}},
      {"[ bot | ( -bot * a ) ]", {"[1] bot -> [2,1] -bot: ( a  * [ -bot  | bot ] )"}},
      {"[ -bot | ( bot * a ) ]", {}},
      {"[ b | ( a * -b ) | ( -a * c ) ]",
       {"[1] b -> [3,1] -b: [ ( -a  * c )  | ( a  * [ -b  | b ] ) ]",
        "[2] ( -a  * c ) -> [3,2] a: [ b  | ( -b  * [ a  | ( -a  * c ) ] ) ]",
        "[3] ( -b  * a ) -> [2,1] -a: [ b  | ( c  * [ -a  | ( -b  * a ) ] ) ]"}},
      {"( [ a | ( -a * b ) ] * [ -b | ( b * c ) ] )",
       {"[1,1] -b -> [1,2,1] b: ( c  * [ -b  | b ]  * [ a  | ( -a  * b ) ] )",
        "[2,1] a -> [2,2,1] -a: ( b  * [ -a  | a ]  * [ -b  | ( b  * c ) ] )"}},
      {"[ a | ( ( -a * b ) * c ) ]", {"[1] a -> [2,2] ( -a  * b ): ( c  * [ a  | ( -a  * b ) ] )"}},
      // A typed par in a par is no partner; its own list is walked as a par.
      {"[ a | [ b | c ] ]", {}},
      {"[ a | [ ( -c * b ) | c ] ]", {"[2,1] c -> [2,2,1] -c: [ a  | ( b  * [ -c  | c ] ) ]"}},
      {"[ c | [ a | b ] | ( -c * d ) ]", {"[1] c -> [3,1] -c: [ a  | b  | ( d  * [ -c  | c ] ) ]"}},
  });
}

TEST(RuleUnits, InstancesAndResults) {
  // u1 drops a bot that stands in a par; inside a times, or alone, it is left. A par reduced to
  // one element gives way to it, and a times thus exposed joins the times around it: ( c * [ bot |
  // ( a * b ) ] ) becomes ( c * a * b ).
  check(Prove::u1_rule, {
      {"[ a | bot ]", {"[2] bot: a"}},
      {"[ bot | bot ]", {"[1] bot: bot", "[2] bot: bot"}},
      {"( a * [ b | bot ] )", {"[2,2] bot: ( a  * b )"}},
      {"[ bot | ( a * [ bot | c ] ) ]", {"[1] bot: ( a  * [ bot  | c ] )", "[2,2,1] bot: [ bot  | ( a  * c ) ]"}},
      {"( c * [ bot | ( a * b ) ] )", {"[2,1] bot: ( c  * a  * b )"}},
      {"[ bot ]", {"[1] bot: [ ]"}},
      {"( bot * a )", {}},
      {"[ -bot | a ]", {}},
      {"bot", {}},
      {"[ a | [ bot | c ] ]", {"[2,1] bot: [ a  | c ]"}},
      {"( a * ( bot * c ) )", {}},
  });
  // u2 mirrors this for a 1 in a times. In [ a | ( 1 * [ b | ( 1 * c ) ] ) ] removing the outer 1
  // exposes a par, whose elements join the outer par.
  check(Prove::u2_rule, {
      {"( 1 * a )", {"[1] 1: a"}},
      {"( 1 * 1 * a )", {"[1] 1: ( 1  * a )", "[2] 1: ( 1  * a )"}},
      {"[ c | ( 1 * b ) ]", {"[2,1] 1: [ c  | b ]"}},
      {"[ a | ( 1 * [ b | ( 1 * c ) ] ) ]", {"[2,1] 1: [ a  | b  | ( 1  * c ) ]", "[2,2,2,1] 1: [ a  | ( 1  * [ b  | c ] ) ]"}},
      {"( 1 )", {"[1] 1: ( )"}},
      {"[ 1 | a ]", {}},
      {"1", {}},
      {"( a * ( 1 * c ) )", {"[2,1] 1: ( a  * c )"}},
      {"[ a | [ 1 | c ] ]", {}},
  });
}

TEST(Rules, ApplyRecordsOnlyWhenAsked) {
  Prove::Structure s = parse("[ -a | a ]");
  Prove::History history;
  Prove::start_history(history, s);
  Instance only = Prove::instances(Prove::ai_rule, s).front();
  EXPECT_EQ(shown(Prove::apply(Prove::ai_rule, only, s)), "1");
  // Still just the typed structure from start_history: the call without a history argument left no
  // step behind.
  EXPECT_EQ(history.steps.size(), 1u);
  Prove::apply(Prove::ai_rule, only, s, &history);
  ASSERT_EQ(history.steps.size(), 2u);
  EXPECT_EQ(history.steps.back().label, "ai");
  EXPECT_EQ(shown(history.steps.back().structure), "1");
}

// The atoms as one line, "-a a b".
std::string atoms_text(const std::vector<Prove::Structure>& atoms) {
  std::string out;
  for (const Prove::Structure& a : atoms) out += (out.empty() ? "" : " ") + shown(a);
  return out;
}

TEST(Atoms, Duals) {
  // Taking the dual twice need not lead back: -bot gives bot, and bot gives 1.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1", "bot"}, {"bot", "1"}, {"a", "-a"}, {"-a", "a"}, {"-bot", "bot"},
  };
  for (const auto& [atom, dual] : cases) {
    SCOPED_TRACE(std::string(atom));
    EXPECT_EQ(shown(Prove::dual_atom(parse(atom))), dual);
  }
}

TEST(Atoms, SetsAndInteraction) {
  // The result is a set in structural order: b occurs twice in the input but once here.
  EXPECT_EQ(atoms_text(Prove::atoms_of(parse("[ b | ( a * b ) | -a | bot ]"))), "-a a b bot");
  // The duals are sorted anew and do not line up with the atoms above, whose duals in order would
  // be a, -a, -b and 1.
  EXPECT_EQ(atoms_text(Prove::dual_atoms_of(parse("[ b | ( a * b ) | -a | bot ]"))), "-a -b 1 a");
  // Here c on the left is the dual of -c on the right; two plain c do not interact.
  EXPECT_TRUE(Prove::interacts(parse("( a * [ b | c ] )"), parse("[ d | -c ]")));
  EXPECT_FALSE(Prove::interacts(parse("( a * [ b | c ] )"), parse("[ d | c ]")));
}

// Every subtree of random structures, numbered in preorder, holds an atom (or an atom whose dual it
// is) exactly when its atom sets say so.
TEST(AtomPlaces, AgreeWithTheAtomSetsOfEverySubtree) {
  std::mt19937 random(29);
  std::vector<Prove::Structure> atoms;
  // The probes are the five names random_structure uses, each with and without negation. That
  // includes a negated 1, which the parser would refuse but the random structures contain.
  for (const char* name : {"a", "b", "c", "1", "bot"})
    for (bool negated : {false, true}) atoms.push_back(negated ? Prove::Structure::neg_atom(name) : Prove::Structure::atom(name));
  auto in = [](const std::vector<Prove::Structure>& set, const Prove::Structure& a) {
    return std::find(set.begin(), set.end(), a) != set.end();
  };
  for (int round = 0; round < 200; ++round) {
    Prove::Structure s = Testing::random_structure(random, 4, 10);
    // Built once for the whole structure; the questions below pick out a subtree by its first
    // number and its size.
    Prove::Atom_places places(s);
    std::size_t number = 0;
    std::function<void(const Prove::Structure&)> visit = [&](const Prove::Structure& t) {
      SCOPED_TRACE(Types::to_console(t));
      std::vector<Prove::Structure> own = Prove::atoms_of(t), duals = Prove::dual_atoms_of(t);
      for (const Prove::Structure& a : atoms) {
        EXPECT_EQ(places.holds(a, number, t.size()), in(own, a));
        EXPECT_EQ(places.holds_dual_of(a, number, t.size()), in(duals, a));
      }
      // Raised after the questions about t and before its children are visited, which makes the
      // numbering preorder. In [ a | ( b * c ) ] the par is 0, a is 1, the times 2, b 3 and c 4.
      // The counter is shared by all the calls, so it has passed a whole subtree when its visit
      // returns.
      ++number;
      for (const Prove::Structure& e : t.elements()) visit(e);
    };
    visit(s);
  }
}

// The dlis instances of random structures are those the rule's definition gives, element by
// element with the plain interaction test.
TEST(RuleDlis, InstancesAgreeWithThePlainInteractionTest) {
  std::mt19937 random(31);
  for (int round = 0; round < 300; ++round) {
    Prove::Structure typed = Prove::sort_structure(Testing::random_structure(random, 4, 12));
    // Both forms matter: the merely sorted one can still hold one-element lists and compounds
    // inside their own kind, which the rule has to walk as well.
    for (const Prove::Structure& s : {typed, Prove::normalise(typed, true)}) {
      SCOPED_TRACE(Types::to_console(s));
      std::vector<Instance> expected;
      Prove::Path prefix;
      std::function<void(const Prove::Structure&)> walk = [&](const Prove::Structure& compound) {
        std::vector<Prove::Structure> list = compound.elements();
        // Adds an instance for each factor of the target that the mover interacts with, in the
        // order of the factors. The indices are counted from 0 here, whereas the paths count from
        // 1.
        auto moves = [&](std::size_t mover, std::size_t target) {
          std::vector<Prove::Structure> xs = list[target].elements();
          for (std::size_t k = 0; k < xs.size(); ++k)
            if (Prove::interacts(list[mover], xs[k]))
              expected.push_back({{Prove::extended(prefix, mover), list[mover]},
                                  {Prove::extended(Prove::extended(prefix, target), k), xs[k]}});
        };
        auto kind = [&](std::size_t i) { return list[i].kind(); };
        // A pair of elements is handled at the lower index, in both directions: first i into the
        // later times, then the later elements into i if it is a times itself. In [ ( -a * -b ) |
        // ( a * b ) ] the moves of element 1 into 2 thus precede those of 2 into 1. A par within a
        // par neither moves nor receives.
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (compound.kind() == Types::Kind::Par && kind(i) != Types::Kind::Par) {
            for (std::size_t j = i + 1; j < list.size(); ++j)
              if (kind(j) == Types::Kind::Times) moves(i, j);
            if (kind(i) == Types::Kind::Times)
              for (std::size_t j = i + 1; j < list.size(); ++j)
                if (kind(j) != Types::Kind::Par) moves(j, i);
          }
          // What lies inside element i is listed after its own moves and before those of element i
          // + 1. The expected order depends on this, since the final comparison is of whole
          // vectors.
          if (list[i].is_compound()) {
            prefix.push_back(static_cast<std::int64_t>(i) + 1);
            walk(list[i]);
            // Restores the path of the current compound for the next element.
            prefix.pop_back();
          }
        }
      };
      // A bare atom has no list to walk, so the rule must list nothing for it.
      if (s.is_compound()) walk(s);
      EXPECT_EQ(Prove::instances(Prove::dlis_rule, s), expected);
    }
  }
}

}  // namespace

// Asked of one instance, each rule offers exactly what it lists: every listed instance, and none of
// the near misses made from them (places swapped, moved by one, or taken from two instances).
TEST(Rules, OfferExactlyWhatTheyList) {
  std::mt19937 random(37);
  // A shifted path may lead nowhere. It is then paired with a placeholder atom, so that the
  // question can still be put to the rule.
  auto at = [](const Prove::Structure& s, Prove::Path path) {
    std::optional<Prove::Placed> found = Prove::placed_at(s, path);
    return Prove::Position{path, found ? found->element : Prove::Structure::atom("")};
  };
  int offered = 0;
  for (int round = 0; round < 300; ++round) {
    Prove::Structure typed = Prove::sort_structure(Testing::random_structure(random, 4, 12));
    for (const Prove::Structure& s : {typed, Prove::normalise(typed, true)}) {
      SCOPED_TRACE(Types::to_console(s));
      for (const Prove::Rule* rule : {&Prove::ai_rule, &Prove::dlis_rule, &Prove::u1_rule, &Prove::u2_rule}) {
        // The questions begin as a copy of the listing, so every listed instance is asked about
        // before the near misses.
        std::vector<Instance> listed = Prove::instances(*rule, s), asked = listed;
        for (std::size_t m = 0; m < listed.size(); ++m) {
          const Instance& i = listed[m];
          asked.push_back({i.second, i.first});
          for (int shift : {-1, 1}) {
            Prove::Path p = i.first.path;
            // The last position may become 0 or run past the end of its list, so the rule is asked
            // about paths that do not fit as well.
            p.back() += shift;
            asked.push_back({at(s, p), i.second});
            // A rule with one place has an empty second path, and back() on an empty path is
            // undefined.
            if (i.second.path.empty()) continue;
            Prove::Path q = i.second.path;
            q.back() += shift;
            asked.push_back({i.first, at(s, q)});
          }
          // Takes the second place from the next instance, wrapping round at the end. With a
          // single instance this is the instance itself.
          asked.push_back({i.first, listed[(m + 1) % listed.size()].second});
        }
        for (const Instance& i : asked) {
          // Looked up afresh, because a near miss can be a real instance: in [ -a | -a | a ]
          // moving the first place from 1 to 2 gives the other listed pair.
          bool is_listed = std::find(listed.begin(), listed.end(), i) != listed.end();
          EXPECT_EQ(Prove::offers(*rule, i, s), is_listed) << rule->label;
          offered += is_listed;
        }
      }
    }
  }
  // Guards against an empty success: if the random structures gave hardly any instances, the
  // comparisons above would pass without testing much.
  EXPECT_GT(offered, 1000);
}
