#include <gtest/gtest.h>

#include <random>

#include "bench/generate.h"
#include "rules/canonical.h"
#include "rules/choices.h"
#include "rules/menu.h"
#include "rules/numbering.h"
#include "search/search.h"
#include "tests/unit/exhaustive_search.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Choice;
using Prove::Instance;
using Prove::Rule;
using Prove::Structure;
using Types::Kind;

// Every rule's every instance on s is numbered as the whole listing numbers the choice with its
// result, the listing's size with it, and the listing's instances are the whole listing's.
void expect_numbered_as_listed(const Structure& s) {
  SCOPED_TRACE(Testing::shown(s));
  for (int number = 1; number <= 4; ++number) {
    const Rule& rule = *Prove::menu[number].rule;
    SCOPED_TRACE(rule.label);
    std::vector<Choice> whole = Prove::offered_choices(rule, s);
    std::vector<Instance> listed = Prove::listed_instances(rule, s);
    ASSERT_EQ(listed.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(listed[i], whole[i].instance);
    for (const Instance& instance : Prove::instances(rule, s)) {
      Structure result = Prove::apply(rule, instance, s);
      auto chosen = std::find_if(whole.begin(), whole.end(), [&](const Choice& c) { return c.result == result; });
      ASSERT_NE(chosen, whole.end());
      Prove::Listed_place place = Prove::listed_place(rule, instance, s);
      EXPECT_EQ(place.number, static_cast<std::size_t>(chosen - whole.begin()) + 1);
      EXPECT_EQ(place.offered, whole.size());
      // The result's unordered hash, told without making it, where the rule tells it.
      if (rule.unordered_result && !(s.shape() & (Types::shape_singleton | Types::shape_par_in_par | Types::shape_times_in_times)))
        EXPECT_EQ(rule.unordered_result(instance, s), result.unordered_hash());
    }
  }
}

// s with a random element of a random list repeated: an equal subtree at another path, shared or
// a copy of its own, whose rewrites may give results equal to the first one's.
Structure with_a_repeat(std::mt19937& random, const Structure& s) {
  if (s.is_atom() || s.elements().empty()) return s;
  std::vector<Structure> list = s.elements();
  std::size_t at = random() % list.size();
  if (random() % 2) {
    list[at] = with_a_repeat(random, list[at]);
  } else {
    Structure copy = random() % 2 ? list[at] : Types::unshared_copy(list[at]);
    list.insert(list.begin() + static_cast<long>(random() % (list.size() + 1)), copy);
  }
  return Structure::compound(s.kind(), std::move(list));
}

// Units nested in lists of both kinds, a list around each level now and then, with runs of equal
// units and typed nesting: what the unit rules tell apart by the normal form.
Structure unit_nesting(std::mt19937& random, int depth) {
  auto unit = [&] { return random() % 2 ? Types::one() : Types::bot(); };
  if (depth == 0) return random() % 4 ? unit() : Structure::atom("a");
  std::vector<Structure> list;
  for (std::size_t n = random() % 3; n > 0; --n) list.push_back(unit());
  list.insert(list.begin() + static_cast<long>(random() % (list.size() + 1)), unit_nesting(random, depth - 1));
  if (random() % 3 == 0) list.push_back(unit());
  Structure level = Structure::compound(random() % 2 ? Kind::Par : Kind::Times, std::move(list));
  return random() % 5 ? level : Structure::compound(random() % 2 ? Kind::Par : Kind::Times, {level});
}

// s with lists regrouped as users type them: a stretch of a list put in a list of its own kind, or
// an element in brackets of one element, so that removing either of two units of one run of the
// normal form, or a unit typed in brackets, often gives one result from two lists.
Structure regrouped(std::mt19937& random, const Structure& s) {
  if (s.is_atom()) return random() % 6 ? s : Structure::compound(random() % 2 ? Kind::Par : Kind::Times, {s});
  std::vector<Structure> list;
  for (const Structure& e : s.elements()) list.push_back(regrouped(random, e));
  if (list.size() >= 2 && random() % 2) {
    std::size_t from = random() % list.size(), to = from + 1 + random() % (list.size() - from);
    Structure group = Structure::compound(s.kind(), {list.begin() + static_cast<long>(from), list.begin() + static_cast<long>(to)});
    list.erase(list.begin() + static_cast<long>(from), list.begin() + static_cast<long>(to));
    list.insert(list.begin() + static_cast<long>(from), group);
  }
  return Structure::compound(s.kind(), std::move(list));
}

TEST(ListedPlace, IsThePlaceTheWholeListingGives) {
  std::mt19937 random(29);
  for (int round = 0; round < 400; ++round) {
    Structure typed = Testing::random_structure(random, 4, std::size_t{8} << (round % 3));
    Structure repeated = with_a_repeat(random, with_a_repeat(random, Prove::normalise(typed, true)));
    for (const Structure& s : {typed, Prove::sort_structure(typed), Prove::normalise(typed, false), Prove::normalise(typed, true),
                               repeated, Prove::normalise(repeated, false), unit_nesting(random, 1 + round % 6),
                               regrouped(random, Prove::normalise(typed, false)), regrouped(random, regrouped(random, unit_nesting(random, 3)))})
      expect_numbered_as_listed(s);
  }
}

// Long lists of runs of units, some longer than a chunk of 64 elements, between other elements,
// inside a list of the other kind: a unit rule's runs are read a chunk at a time.
TEST(ListedPlace, IsThePlaceTheWholeListingGivesOnLongRuns) {
  std::mt19937 random(41);
  for (int round = 0; round < 60; ++round) {
    Kind kind = round % 2 ? Kind::Par : Kind::Times;
    Structure unit = kind == Kind::Par ? Types::bot() : Types::one();
    std::vector<Structure> list;
    for (int run = 0; run < 4; ++run) {
      for (std::size_t n = 1 + random() % 150; n > 0; --n) list.push_back(unit);
      if (random() % 2) list.push_back(random() % 2 ? Structure::atom("a") : Structure::compound(kind == Kind::Par ? Kind::Times : Kind::Par, {unit, Structure::atom("a")}));
    }
    Structure long_list = Structure::compound(kind, std::move(list));
    expect_numbered_as_listed(long_list);
    expect_numbered_as_listed(Structure::compound(kind == Kind::Par ? Kind::Times : Kind::Par, {Structure::atom("b"), long_list, long_list}));
  }
}

// Small structures of units and a name, regrouped: where the unit rules' results meet most.
TEST(ListedPlace, IsThePlaceTheWholeListingGivesOnSmallUnitStructures) {
  std::mt19937 random(37);
  for (int round = 0; round < 20000; ++round) expect_numbered_as_listed(regrouped(random, unit_nesting(random, 1 + round % 3)));
}

// Each structure on the way of the derivations the search finds for small derivable structures,
// canonical, typed, with -bot and of units alone, as given and sorted.
TEST(ListedPlace, IsThePlaceTheWholeListingGivesAlongDerivations) {
  int derived = 0;
  for (std::uint64_t seed = 0; seed < 60; ++seed) {
    int atoms = 4 + static_cast<int>(seed % 13), names = 1 + static_cast<int>(seed % 4);
    for (const Bench::Formula& f : {Bench::derivable(atoms, names, seed), Bench::typed(atoms, names, seed),
                                    Bench::negated_bot(atoms, names, seed), Bench::typed_units(2 + atoms, seed)}) {
      Structure given = Testing::parse(Bench::text(f));
      for (const Structure& s : {given, Prove::sort_structure(given)}) {
        Prove::Search_result found = Prove::search(
            s, {.want = Prove::Want::Numbered_moves, .deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1)});
        if (found.verdict != Prove::Verdict::Derivable) continue;
        ++derived;
        expect_numbered_as_listed(s);
        for (const Prove::Move& m : found.moves) expect_numbered_as_listed(m.result);
      }
    }
  }
  EXPECT_GT(derived, 300);
}

// An instance the rule does not offer there has no place in its listing.
TEST(ListedPlace, IsNoneForAnInstanceNotOffered) {
  Structure s = Testing::parse("[ a | -a | ( 1 * b ) | -b ]");
  Instance elsewhere{{{9}, Structure::atom("a")}, {{10}, Structure::neg_atom("a")}};
  EXPECT_EQ(Prove::listed_place(Prove::ai_rule, elsewhere, s).number, 0U);
  EXPECT_EQ(Prove::listed_place(Prove::ai_rule, elsewhere, s).offered, 1U);
}

}  // namespace
