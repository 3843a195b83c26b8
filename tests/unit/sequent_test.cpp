#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "app/large_stack.h"
#include "bench/generate.h"
#include "rules/canonical.h"
#include "rules/choices.h"
#include "rules/menu.h"
#include "search/sequent.h"
#include "tests/unit/exhaustive_search.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;

auto far_deadline() { return std::chrono::steady_clock::now() + std::chrono::hours(1); }

bool decided(std::string_view text) {
  Prove::Sequent_prover prover(far_deadline());
  return prover.derivable(Prove::flat_form(Testing::parse(text))) == Prove::Verdict::Derivable;
}

TEST(Sequent, FlatForm) {
  struct Case {
    std::string_view input, expected;
  };
  const Case cases[] = {
      {"[ ( [ a | -a ] ) ]", "[ -a  | a ]"},
      {"( ( 1 ) )", "1"},
      {"[ [ 1 ] ]", "1"},
      {"( 1 * 1 * 1 * [ ( 1 * 1 ) ] )", "( 1  * 1  * 1  * 1  * 1 )"},
      {"[ c | ( [ b | [ a ] ] ) ]", "[ a  | b  | c ]"},
      {"( a * [ ( b * ( c ) ) ] )", "( a  * b  * c )"},
      {"[ a | -a ]", "[ -a  | a ]"},
      {"[ ( [ ( a * b ) ] ) | c ]", "[ c  | ( a  * b ) ]"},
      {"( [ ( [ a | b ] ) ] * c )", "( c  * [ a  | b ] )"},
      {"[ ( [ a | ( [ b ] ) ] ) | c ]", "[ a  | b  | c ]"},
      {"( ( ( ( 1 * a ) * b ) * [ ( c ) ] ) * -a )", "( -a  * 1  * a  * b  * c )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    Structure flat = Prove::flat_form(Testing::parse(c.input));
    EXPECT_EQ(Testing::shown(flat), c.expected);
    EXPECT_TRUE(Prove::is_canonical(flat));
  }
}

// The flat form of random typed structures, and of a chain nested ten thousand deep, is the one a
// plain bottom-up unwrapping and splicing gives.
TEST(Sequent, FlatFormAsBottomUp) {
  std::function<Structure(const Structure&)> bottom_up = [&](const Structure& s) {
    if (s.is_atom()) return s;
    std::vector<Structure> list;
    for (const Structure& e : s.elements()) {
      Structure flat = bottom_up(e);
      if (flat.kind() == s.kind())
        list.insert(list.end(), flat.elements().begin(), flat.elements().end());
      else
        list.push_back(flat);
    }
    return list.size() == 1 ? list.front() : Structure::compound(s.kind(), std::move(list));
  };
  std::mt19937 random(31);
  std::vector<Structure> typed;
  for (int round = 0; round < 2000; ++round) typed.push_back(Testing::random_structure(random, 4, 8));
  Structure chain = Structure::atom("1");
  for (int depth = 0; depth < 10000; ++depth)
    chain = Structure::compound(depth % 3 == 2 ? Types::Kind::Par : Types::Kind::Times, {chain, Structure::atom("1")});
  typed.push_back(chain);
  Prove::run_with_large_stack([&] {  // walks that recurse once per level
    for (const Structure& s : typed) {
      SCOPED_TRACE(Types::to_console(s).substr(0, 200));
      EXPECT_EQ(Prove::flat_form(s), Prove::sort_structure(bottom_up(s)));
    }
  });
}

// A trail takes back every write since a mark, the latest first, whatever the width of the place
// written and however often it was written; forgotten writes stay.
TEST(Trail, TakesBackWritesSinceAMark) {
  Prove::Trail trail;
  std::uint8_t flag = 0;
  std::int32_t count = -5;
  std::uint32_t bits = 0xF0F0'F0F0U;
  trail.put(count, 7);
  std::size_t outer = trail.mark();
  trail.put(flag, std::uint8_t{1});
  trail.put(count, 9);
  std::size_t inner = trail.mark();
  trail.put(bits, std::uint32_t{1});
  trail.put(count, count);  // no change: nothing to take back
  trail.put(count, -1);
  EXPECT_EQ(trail.mark(), inner + 2);
  trail.undo(inner);
  EXPECT_EQ(bits, 0xF0F0'F0F0U);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(flag, 1);
  trail.undo(outer);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(flag, 0);
  trail.put(flag, std::uint8_t{2});
  trail.forget(outer);
  trail.undo(outer);
  EXPECT_EQ(flag, 2);
  trail.undo(0);
  EXPECT_EQ(count, -5);
}

TEST(Sequent, Verdicts) {
  struct Case {
    std::string_view input;
    bool derivable;
  };
  const Case cases[] = {
      {"1", true},
      {"bot", false},
      {"a", false},
      {"[ a | -a ]", true},
      {"[ 1 | bot ]", true},
      {"[ a | b | 1 | ( -a * -b * bot ) ]", true},
      {"[ ( a * b ) | ( -a * -b ) ]", false},
      {"[ ( a * -a ) | b | -b ]", false},
      {"[ ( a * -b ) | b | -a ]", true},
      {"( 1 * [ a | -a ] * [ bot | 1 ] )", true},
      {"( 1 * 1 * 1 * [ ( 1 * 1 ) ] )", true},
      {"[ 1 | ( bot * bot ) ]", false},
      {"[ 1 | 1 | ( bot * bot ) ]", true},
      {"[ ( [ a | -a ] * [ b | -b ] ) | bot ]", true},
      {"[ A | -A | ( B * -B ) ]", false},
      {"[ ( A * -B ) | ( B * -A ) | ( B * -C ) | ( C * -B ) | ( [ -A | C ] * [ -C | A ] ) ]", true},
      {"[ ( A * -B ) | ( B * -A ) | ( [ -A | B ] * [ -B | A ] ) ]", true},
      {"[ ( A * -B ) | ( B * -A ) | ( [ -A | -B ] * [ B | A ] ) ]", false},
      {"[ ( a * b ) | ( -a * -b ) | [ a | -a ] ]", true},
      {"[ ( a * [ b | -a ] ) | ( -b * [ c | -c ] ) ]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(decided(c.input), c.derivable);
  }
}

// Small canonical structures without -bot: the sequent calculus and every sequence of the
// dialogue's choices agree, and no rule takes a canonical structure out of canonical form.
TEST(Sequent, AgreesWithEveryChoiceOfTheRules) {
  std::mt19937 random(13);
  Testing::Exhaustive_search rules;
  int derivable = 0;
  for (int round = 0; round < 3000; ++round) {
    Structure s = Prove::flat_form(
        Testing::random_structure(random, 1 + static_cast<int>(random() % 4), {"a", "b", "1", "a"}, {"-a", "-b", "bot", "-b"}));
    SCOPED_TRACE(Testing::shown(s));
    Prove::Sequent_prover prover(far_deadline());
    bool fast = prover.derivable(s) == Prove::Verdict::Derivable;
    ASSERT_EQ(fast, rules.derivable(s));
    derivable += fast;
    for (const Prove::Menu_entry& entry : Prove::menu) {
      if (!entry.rule) continue;
      for (const Prove::Choice& c : Prove::offered_choices(*entry.rule, s))
        EXPECT_TRUE(Prove::is_canonical(c.result)) << Testing::shown(c.result);
    }
  }
  EXPECT_GT(derivable, 300);
}

// Sequents of 12 to 44 atoms, names repeating, units among them: near-misses of derivable ones (some
// derivable, most not) and random ones. Deciding through proof nets first gives the verdicts the
// search alone gives, and so does a prover that forgets its verdicts before every attempt; a proof
// found through proof nets is one the dialogue can follow.
TEST(Sequent, ProofNetsAgreeWithTheSearchAlone) {
  const Prove::Options search_alone{.nets = false, .two_cycles = false, .root_linking = false, .switching_cycles = false};
  int derivable = 0, refuted = 0;
  for (int atoms = 12; atoms <= 44; atoms += 8)
    for (std::uint64_t seed = 0; seed < 60; ++seed)
      for (bool near_miss : {true, false}) {
        int names = seed % 4 == 0 ? 3 : std::max(2, atoms / 4);
        Bench::Formula made = near_miss ? Bench::near_miss(atoms, names, seed) : Bench::random_structure(atoms, names, seed);
        Structure s = Prove::flat_form(Testing::parse(Bench::text(made)));
        if (Prove::has_negated_bot(s)) continue;
        SCOPED_TRACE(Testing::shown(s));
        Prove::Sequent_prover with_nets(far_deadline()), alone(far_deadline(), search_alone),
            forgetful(far_deadline(), {.memory = 0});
        Prove::Verdict verdict = with_nets.derivable(s);
        ASSERT_EQ(verdict, alone.derivable(s));
        ASSERT_EQ(verdict, forgetful.derivable(s));
        (verdict == Prove::Verdict::Derivable ? derivable : refuted) += 1;
      }
  EXPECT_GT(derivable, 20);
  EXPECT_GT(refuted, 60);
}

// Near-misses of 12 to 60 atoms, most of them not derivable, and derivable structures of the same
// sizes: the cycles of two premise edges, the links they rule out and the root's own search for a
// proof net (here at every root, whatever its size), learning from its failures from its first run
// or from its later ones, give the verdicts the prover gives without them, in every lane.
TEST(Sequent, TwoCyclesAndRootLinkingAgreeWithTheProverWithout) {
  Prove::Options with, without;
  with.root_linking_from = 0;
  without.two_cycles = without.root_linking = without.switching_cycles = without.net_learning = false;
  int derivable = 0, refuted = 0;
  for (std::size_t learning_run : {1, 4})
    for (int atoms = 12; atoms <= 60; atoms += 12)
      for (std::uint64_t seed = 0; seed < 50; ++seed)
        for (int kind = 0; kind < 3; ++kind) {  // two near-misses, one derivable
          int names = seed % 4 == 0 ? 3 : std::max(2, atoms / 4);
          bool near_miss = kind < 2;
          std::uint64_t sample = seed + 1000 * static_cast<std::uint64_t>(kind);
          Bench::Formula made = near_miss ? Bench::near_miss(atoms, names, sample) : Bench::derivable(atoms, names, sample);
          Structure s = Prove::flat_form(Testing::parse(Bench::text(made)));
          SCOPED_TRACE(Testing::shown(s));
          with.root_learning_run = learning_run;
          Prove::Sequent_prover fast(far_deadline(), with), slow(far_deadline(), without);
          Prove::Lane lane;  // each lane takes its own way
          lane.index = static_cast<int>(seed % 4);
          fast.enter(lane);
          Prove::Verdict verdict = fast.derivable(s);
          ASSERT_EQ(verdict, slow.derivable(s));
          (verdict == Prove::Verdict::Derivable ? derivable : refuted) += 1;
        }
  EXPECT_GT(derivable, 200);
  EXPECT_GT(refuted, 100);
}

// Balanced proofs and their near-misses, derivable structures and near-misses cut at random, and
// random structures, of 6 to 64 atoms, names repeating: a side tried closed in one answer gives the
// verdicts of a side closed one item at a time. The smallest are checked against every sequence of
// the dialogue's choices too.
TEST(Sequent, ClosingASideAtOnceAgreesWithClosingItItemByItem) {
  // Without proof nets, which would decide most of them before any share-out.
  Prove::Options at_once{.nets = false, .root_linking = false}, by_item = at_once;
  by_item.close_at_once = false;
  Testing::Exhaustive_search rules;
  int derivable = 0, refuted = 0;
  for (int atoms : {6, 8, 10, 12, 14, 16, 20, 24, 32, 40, 64})
    for (std::uint64_t seed = 0; seed < 40; ++seed)
      for (int kind = 0; kind < 5; ++kind) {
        int names = seed % 3 == 2 ? std::max(2, atoms / 4) : 2 + static_cast<int>(seed % 3);
        Bench::Formula made = kind == 0   ? Bench::balanced_proof(atoms, names, seed)
                              : kind == 1 ? Bench::balanced_near_miss(atoms, names, seed)
                              : kind == 2 ? Bench::derivable(atoms, names, seed)
                              : kind == 3 ? Bench::near_miss(atoms, names, seed)
                                          : Bench::random_structure(atoms, names, seed);
        Structure s = Prove::flat_form(Testing::parse(Bench::text(made)));
        if (Prove::has_negated_bot(s)) continue;
        SCOPED_TRACE(Testing::shown(s));
        Prove::Sequent_prover fast(far_deadline(), at_once), slow(far_deadline(), by_item);
        Prove::Verdict verdict = fast.derivable(s);
        ASSERT_EQ(verdict, slow.derivable(s));
        if (atoms <= 8) ASSERT_EQ(verdict == Prove::Verdict::Derivable, rules.derivable(s));
        (verdict == Prove::Verdict::Derivable ? derivable : refuted) += 1;
      }
  EXPECT_GT(derivable, 400);
  EXPECT_GT(refuted, 200);
}

}  // namespace
