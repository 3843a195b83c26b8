#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "app/large_stack.h"
#include "app/race.h"
#include "bench/generate.h"
#include "dialogue/dialogue.h"
#include "rules/atoms.h"
#include "rules/canonical.h"
#include "search/plan.h"
#include "search/search.h"
#include "search/sequent.h"
#include "tests/unit/exhaustive_search.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;
using Prove::Verdict;

auto far_deadline() { return std::chrono::steady_clock::now() + std::chrono::hours(1); }

// The derivation with its numbers, as --answers asks for it.
Prove::Search_request numbered_moves(std::chrono::steady_clock::time_point deadline = far_deadline()) {
  return {.want = Prove::Want::Numbered_moves, .deadline = deadline};
}

Verdict verdict_of(std::string_view text) {
  return Prove::search(Prove::sort_structure(Testing::parse(text)), numbered_moves()).verdict;
}

TEST(Search, Verdicts) {
  struct Case {
    std::string_view input;
    Verdict expected;
  };
  const Case cases[] = {
      {"1", Verdict::Derivable},
      {"[ a | -a ]", Verdict::Derivable},
      {"[ a | b | 1 | ( -a * -b * bot ) ]", Verdict::Derivable},
      {"[ a | -a | bot ]", Verdict::Derivable},
      {"[ ( a * b ) | -a | -b ]", Verdict::Derivable},
      {"[ ( a * b ) | ( -a * -b ) ]", Verdict::Not_derivable},  // measure 0
      {"[ a | -b ]", Verdict::Not_derivable},                    // unbalanced
      {"bot", Verdict::Not_derivable},
      {"( a * -a )", Verdict::Not_derivable},
      {"[ [ a | -a ] ]", Verdict::Not_derivable},                // typed nesting leaves [ 1 ]
      {"[ ( a * -b ) | [ b | -a ] ]", Verdict::Not_derivable},
      {"[ ( a * -b ) | b | -a ]", Verdict::Derivable},
      {"( 1 * [ a | -a ] )", Verdict::Derivable},
      {"[ ( a * -a ) | b | -b ]", Verdict::Not_derivable},  // a and -a stand in sibling elements of a times
      // The first rule unwraps and splices the typed [ ( 1 * 1 ) ]: no split of the root times before it.
      {"( 1 * 1 * 1 * [ ( 1 * 1 ) ] )", Verdict::Derivable},
      {"( 1 * ( [ 1 ] * 1 * 1 ) )", Verdict::Derivable},
      {"( [ a | ( -a * [ b ] ) ] * -b )", Verdict::Not_derivable},
      {"[ ( A * -B ) | ( B * -A ) | ( B * -C ) | ( C * -B ) | ( [ -A | C ] * [ -C | A ] ) ]", Verdict::Derivable},
      {"[ -bot | bot ]", Verdict::Derivable},
      {"[ -bot | ( bot * [ a | -a ] ) ]", Verdict::Derivable},
      {"( -bot * [ a | -a ] )", Verdict::Not_derivable},   // a -bot goes only with a bot
      {"( -bot * [ bot | 1 ] )", Verdict::Not_derivable},  // ... and not with one in a sibling element
      {"[ bot | ( -bot * [ a | -a ] ) ]", Verdict::Derivable},  // ... but with one from outside the times
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(verdict_of(c.input), c.expected);
  }
}

TEST(Search, WhyNotDerivable) {
  using Kind = Prove::Reason::Kind;
  struct Case {
    std::string_view input;
    std::optional<Kind> kind;  // none for no reason given
    std::string name;          // out of balance: the name and its counts
    long positive, negated;
    long measure;
    std::string stuck;  // the structure reached, as typed
  };
  const Case cases[] = {
      {"[ a | b | -b | -b ]", Kind::Out_of_balance, "a", 1, 0, 0, ""},
      {"[ b | b | -b | a | -a ]", Kind::Out_of_balance, "b", 2, 1, 0, ""},
      {"[ zz | q | ( 1 * -m ) | ab | -zz | -q | bot | -ab | -ab ]", Kind::Out_of_balance, "ab", 1, 2, 0, ""},  // the first name of several
      {"bot", Kind::Measure, "", 0, 0, 0, ""},
      {"[ ( a * b ) | ( -a * -b ) ]", Kind::Measure, "", 0, 0, 0, ""},
      {"[ 1 | 1 ]", Kind::Measure, "", 0, 0, 2, ""},
      {"( -bot * [ a | -a ] )", Kind::Negated_bots, "bot", 0, 1, 0, ""},
      {"[ bot | ( -bot * -bot * [ a | -a ] ) ]", Kind::Negated_bots, "bot", 1, 2, 0, ""},
      {"[ [ a | -a ] ]", Kind::Stuck, "", 0, 0, 0, "[ 1 ]"},
      {"[ 1 ]", Kind::Stuck, "", 0, 0, 0, "[ 1 ]"},
      {"[ ( a * -a ) | b | -b ]", Kind::Stuck, "", 0, 0, 0, "[ 1 | ( -a * a ) ]"},
      {"[ ( A * -B ) | ( B * -A ) | ( [ -A | -B ] * [ B | A ] ) ]", std::nullopt, "", 0, 0, 0, ""},  // balanced, measure 1: a failed search
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    std::optional<Prove::Reason> why = Prove::why_not_derivable(Prove::sort_structure(Testing::parse(c.input)), far_deadline());
    ASSERT_EQ(why.has_value(), c.kind.has_value());
    if (!why) continue;
    EXPECT_EQ(why->kind, *c.kind);
    EXPECT_EQ(why->name, c.name);
    EXPECT_EQ(why->positive, c.positive);
    EXPECT_EQ(why->negated, c.negated);
    EXPECT_EQ(why->measure, c.measure);
    if (c.kind == Kind::Stuck) EXPECT_EQ(why->stuck, Testing::parse(c.stuck));
  }
}

// Atoms drawn mostly in complementary pairs (a and -a, 1 and bot, -bot and bot), sometimes alone.
Structure random_structure(std::mt19937& random, int pairs) {
  return Testing::random_structure(random, pairs, {"a", "b", "1", "-bot", "a"}, {"-a", "-b", "bot", "bot", "-b"});
}

// Every sequence of the dialogue's choices, up to a depth, with no memory and no pruning.
bool plainly_derivable(const Structure& s, int depth) {
  if (s.is_atom_named("1")) return true;
  if (depth == 0) return false;
  for (int menu = 1; menu <= 4; ++menu)
    for (const Prove::Choice& c : Prove::offered_choices(*Prove::menu[menu].rule, s))
      if (plainly_derivable(c.result, depth - 1)) return true;
  return false;
}

TEST(Search, InvariantsHoldUnderEveryRuleApplication) {
  std::mt19937 random(7);
  for (int round = 0; round < 1000; ++round) {
    Structure s = Prove::sort_structure(random_structure(random, 1 + static_cast<int>(random() % 4)));
    for (int step = 0; step < 8; ++step) {
      int menu = 1 + static_cast<int>(random() % 4);
      std::vector<Prove::Choice> choices = Prove::offered_choices(*Prove::menu[menu].rule, s);
      if (choices.empty()) continue;
      Structure next = choices[random() % choices.size()].result;
      SCOPED_TRACE(Testing::shown(s) + "  ->  " + Testing::shown(next));
      EXPECT_EQ(Prove::twice_measure(next), Prove::twice_measure(s));
      EXPECT_EQ(Prove::balanced(next), Prove::balanced(s));
      // A -bot leaves only with a bot, which may also leave alone: no rule adds either.
      Prove::Bot_counts before = Prove::count_bots(s), after = Prove::count_bots(next);
      EXPECT_LE(after.negated_bots, before.negated_bots);
      EXPECT_LE(after.bots - after.negated_bots, before.bots - before.negated_bots);
      s = next;
    }
  }
}

// Whether the answers of a found derivation take the dialogue to Done.
bool replays_to_done(const Structure& typed, const std::vector<Prove::Move>& moves) {
  std::string answers = Types::to_console(typed) + "\n";
  for (const Prove::Move& m : moves) {
    answers += std::to_string(m.menu_choice) + "\n";
    if (m.offered > 1) answers += std::to_string(m.number) + "\n";
  }
  std::istringstream in{answers + "n\n"};
  std::ostringstream out;
  Prove::run_with_large_stack([&] { Prove::run_dialogue(in, out, "/nonexistent"); });
  return out.str().find("\nDone.\n") != std::string::npos;
}

// Identities A -o A over a few names and the units: their derivations, each sequent of the proof an
// identity split at once, replay in the dialogue, and so do those found without telling identities.
TEST(Search, IdentitiesReplayInTheDialogue) {
  std::mt19937 random(43);
  const char* const names[] = {"a", "b", "c", "1", "bot"};
  for (int round = 0; round < 150; ++round) {
    std::vector<Structure> atoms;
    int n = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < n; ++i) {
      std::string name = names[random() % 5];
      atoms.push_back(random() % 2 || name == "1" || name == "bot" ? Structure::atom(name) : Structure::neg_atom(name));
    }
    Structure a = Testing::random_shape(random, atoms, 0, atoms.size());
    Structure typed = Prove::flat_form(Structure::par({Testing::dual(a), a}));
    SCOPED_TRACE(Testing::shown(typed));
    for (bool identity : {true, false}) {
      Prove::Search_request request = numbered_moves();
      request.options.identity = identity;
      Prove::Search_result found = Prove::search(typed, request);
      ASSERT_EQ(found.verdict, Verdict::Derivable);
      EXPECT_TRUE(replays_to_done(typed, found.moves));
    }
  }
}

TEST(Search, AgreesWithPlainExhaustiveSearchAndReplaysInTheDialogue) {
  std::mt19937 random(11);
  int derivable = 0;
  for (int round = 0; round < 1500; ++round) {
    Structure typed = Prove::sort_structure(random_structure(random, 1 + static_cast<int>(random() % 3)));
    SCOPED_TRACE(Testing::shown(typed));
    Prove::Search_result found = Prove::search(typed, numbered_moves());
    ASSERT_NE(found.verdict, Verdict::Unknown);
    EXPECT_EQ(found.verdict == Verdict::Derivable, plainly_derivable(typed, 3 * static_cast<int>(typed.size())));
    if (found.verdict != Verdict::Derivable) continue;
    ++derivable;
    EXPECT_TRUE(replays_to_done(typed, found.moves));
  }
  EXPECT_GT(derivable, 150);
}

// Some parts put in brackets of one element, or two elements of a list grouped in a compound of the
// list's own kind, as users type them.
Structure typed_nesting(std::mt19937& random, const Structure& s) {
  auto wrap = [&](Structure x) {
    return random() % 7 ? x : Structure::compound(random() % 2 ? Types::Kind::Par : Types::Kind::Times, {x});
  };
  if (s.is_atom()) return wrap(s);
  std::vector<Structure> list;
  for (const Structure& e : s.elements()) list.push_back(typed_nesting(random, e));
  if (list.size() >= 3 && random() % 4 == 0) {
    Structure group = Structure::compound(s.kind(), {list[0], list[1]});
    list.erase(list.begin(), list.begin() + 2);
    list.push_back(group);
  }
  return wrap(Structure::compound(s.kind(), std::move(list)));
}

// Typed structures with units, -bot, nesting and one-element brackets: the search (the sequent prover
// once canonical), every sequence of the dialogue's choices and the dialogue replaying the answers agree,
// and so they do when the search forgets what it found as soon as it has found it (every other round).
TEST(Search, TypedStructuresAgreeWithEveryChoiceAndReplay) {
  std::mt19937 random(17);
  Testing::Exhaustive_search rules;
  int derivable = 0, typed_nested = 0;
  for (int round = 0; round < 3000; ++round) {
    Structure plain = random_structure(random, 1 + static_cast<int>(random() % 4));
    Structure typed = Prove::sort_structure(typed_nesting(random, plain));
    SCOPED_TRACE(Testing::shown(typed));
    typed_nested += !Prove::is_canonical(typed);
    Prove::Search_result found =
        Prove::search(typed, {.want = Prove::Want::Numbered_moves,
                              .deadline = far_deadline(),
                              .options = {.memory = round % 2 ? 0 : Prove::Sequent_prover::default_memory}});
    ASSERT_NE(found.verdict, Verdict::Unknown);
    ASSERT_EQ(found.verdict == Verdict::Derivable, rules.derivable(typed));
    if (found.verdict != Verdict::Derivable) continue;
    ++derivable;
    EXPECT_TRUE(replays_to_done(typed, found.moves));
  }
  EXPECT_GT(derivable, 150);
  EXPECT_GT(typed_nested, 1000);
}

// With thousands of names, the generated names pass bot (the unit) by: none of them is read as one.
TEST(Search, GeneratedNamesAreNeverUnits) {
  std::function<int(const Bench::Formula&)> negated_bots = [&](const Bench::Formula& f) {
    int n = f.kind == Bench::Formula::Kind::NegAtom && f.name == "bot";
    for (const Bench::Formula& e : f.elements) n += negated_bots(e);
    return n;
  };
  for (std::uint64_t seed = 0; seed < 8; ++seed) EXPECT_EQ(negated_bots(Bench::derivable(4000, 2000, seed)), 0);
}

// Structures with -bot that counting bots, or the prover on the structure with a 1 for each -bot,
// refutes at once, where the search through every choice alone does not within seconds.
TEST(Search, RefutesNegatedBotsByCountingAndWithOnes) {
  const char* const inputs[] = {
      // a -bot and no bot
      "[ ( -d * a * c * -e ) | e | ( -a * -e * -bot ) | ( e * [ d | ( -d * 1 ) ] ) | -c | ( -a * -c * -a * d ) | a | c |"
      " a ]",
      // the only bot in a sibling element of the times that holds the -bot
      "[ -d | ( [ [ ( ( [ ( ( -g ) * -bot ) | a | ( g * -a * 1 ) ] * bot ) * [ ( -e * -e ) | [ e | e ] ] * -j ) | j ] |"
      " [ -c ] | ( c * [ 1 ] ) ] * d * j ) | [ ( -f * 1 ) ] | e | [ e ] | ( -e * b * -j * h * [ [ ( -b * 1 ) ] |"
      " ( ( f ) * b ) ] * [ a ] * 1 ) | -b | ( h * 1 ) | ( [ ( -a * -e ) ] * -h ) | -h ]",
      // with a 1 for its -bot, a structure the prover refutes
      "[ ( h * [ ( -a * j ) | a ] * h * -c * g * bot * a * -j ) | d | ( -d * -f * c ) | ( i * -i ) | -j |"
      " ( [ ( -i * -bot ) | bot | ( [ d | ( i * d ) ] * f ) ] * f * d ) | ( -h * -d * -f ) | a | -d | -h | j | -c | -a |"
      " c | ( -a * 1 ) | -d | -g ]",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    Structure s = Prove::sort_structure(Testing::parse(input));
    EXPECT_EQ(Prove::search(s, numbered_moves(std::chrono::steady_clock::now() + std::chrono::seconds(2))).verdict, Verdict::Not_derivable);
  }
}

// Each step is numbered by its own structure's listing, not by that of another order of it met
// first (u1 and u2 leave lists unsorted): here the answers once chose a fourth ai instance where the
// dialogue listed two.
TEST(Search, AnswersNumberEachStructureByItsOwnListing) {
  Structure s = Prove::sort_structure(Testing::parse(
      "[ j | ( -j * g ) | ( -b * h ) | ( i * c * -h ) | ( j * -i ) | ( [ h | ( -h * -bot ) ] * -j ) | ( -g * -a ) |"
      " ( -a * -j ) | ( b * -c ) | j | ( a * a ) | bot ]"));
  Prove::Search_result found = Prove::search(s, numbered_moves());
  ASSERT_EQ(found.verdict, Verdict::Derivable);
  EXPECT_TRUE(replays_to_done(s, found.moves));
}

// Conclusions of random proofs in the sequent calculus, of 8 to 60 atoms with names repeating, units
// and bots among them: every one is derivable, whatever shortcut the prover takes, and the answers
// replay. The typed ones carry nesting and one-element brackets that keep them derivable.
// Derived without the listing's numbers, the steps are the same.
TEST(Search, ConclusionsOfRandomProofsAreDerivable) {
  for (int atoms = 8; atoms <= 60; atoms += 4)
    for (std::uint64_t seed = 0; seed < 24; ++seed)
      for (bool typed : {false, true}) {
        int names = seed % 3 == 0 ? 3 : std::max(2, atoms / 4);
        Bench::Formula made = typed ? Bench::typed(atoms, names, seed) : Bench::derivable(atoms, names, seed);
        Structure s = Prove::sort_structure(Testing::parse(Bench::text(made)));
        SCOPED_TRACE(Testing::shown(s));
        Prove::Search_result found = Prove::search(s, numbered_moves());
        ASSERT_EQ(found.verdict, Verdict::Derivable);
        EXPECT_TRUE(replays_to_done(s, found.moves));
        if (atoms > 32) continue;
        // Without numbers the derivation is the same, step for step.
        Prove::Search_result plain = Prove::search(s, {.want = Prove::Want::Moves, .deadline = far_deadline()});
        ASSERT_EQ(plain.moves.size(), found.moves.size());
        for (std::size_t i = 0; i < plain.moves.size(); ++i) {
          EXPECT_EQ(plain.moves[i].menu_choice, found.moves[i].menu_choice);
          EXPECT_EQ(plain.moves[i].result, found.moves[i].result);
        }
      }
}

// Lanes side by side, the others joining lane 0 at once: whichever lane gives the verdict, it is the
// lone search's, and the answers of the derivation it gives replay.
TEST(Search, LanesSideBySideAgreeWithTheLoneSearch) {
  Prove::Race race(2, std::chrono::steady_clock::duration::zero());
  std::mt19937 random(23);
  std::vector<Structure> cases;
  for (int round = 0; round < 300; ++round)
    cases.push_back(Prove::sort_structure(typed_nesting(random, random_structure(random, 1 + static_cast<int>(random() % 4)))));
  for (std::uint64_t seed = 0; seed < 6; ++seed)
    for (const Bench::Formula& made : {Bench::derivable(100, 25, seed), Bench::typed(60, 15, seed), Bench::near_miss(40, 9, seed)})
      cases.push_back(Prove::sort_structure(Testing::parse(Bench::text(made))));
  for (const Structure& s : cases) {
    SCOPED_TRACE(Testing::shown(s));
    Verdict alone = Prove::search(s, numbered_moves()).verdict;
    ASSERT_NE(alone, Verdict::Unknown);
    EXPECT_EQ(race.run(s, {.want = Prove::Want::Verdict, .deadline = far_deadline()}).verdict, alone);
    Prove::Search_result raced = race.run(s, numbered_moves());
    ASSERT_EQ(raced.verdict, alone);
    if (alone == Verdict::Derivable) {
      EXPECT_TRUE(replays_to_done(s, raced.moves));
    }
  }
}

}  // namespace

namespace {

// Conclusions of random proofs of 100 and 150 atoms: the derivation is read off the proof found to
// the end, without falling back on a search of the dialogue's choices, with or without numbers.
TEST(Search, TheDerivationIsReadOffTheProof) {
  for (int atoms : {100, 150})
    for (std::uint64_t seed = 0; seed < 8; ++seed) {
      Structure s = Prove::sort_structure(Testing::parse(Bench::text(Bench::derivable(atoms, atoms / 4, seed))));
      SCOPED_TRACE(Testing::shown(s));
      Prove::Sequent_prover prover(far_deadline());
      ASSERT_EQ(prover.derivable(s), Verdict::Derivable);
      for (Prove::Want want : {Prove::Want::Moves, Prove::Want::Numbered_moves}) {
        Prove::Planner planner(prover, s, want);
        EXPECT_NO_THROW(planner.run());
        EXPECT_TRUE(planner.current().is_atom_named("1"));
      }
    }
}

}  // namespace

namespace {

// [ a<n-1> | ( -a<n-1> * [ ... [ a0 | ( -a0 * foot ) ] ... ] ) ]: n pairs deep.
Structure chain(int n, const char* foot) {
  Structure s = Testing::parse(foot);
  for (int level = 0; level < n; ++level) {
    std::string name = "a" + std::to_string(level);
    s = Structure::compound(Types::Kind::Par, {Structure::atom(name),
        Structure::compound(Types::Kind::Times, {Structure::neg_atom(name), s})});
  }
  return s;
}

// A chain 8,000 pairs deep with a -bot at its foot: every structure weighed there is walked whole,
// and a short time limit still holds.
TEST(Search, AShortTimeLimitHoldsOnADeepChainWithANegatedBot) {
  Prove::run_with_large_stack([] {  // walks that recurse once per level
    Structure s = chain(8000, "[ bot | ( -bot * 1 ) ]");
    auto start = std::chrono::steady_clock::now();
    Prove::Search_result found = Prove::search(s, numbered_moves(start + std::chrono::milliseconds(200)));
    EXPECT_EQ(found.verdict, Verdict::Unknown);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  });
}

// Each level of a chain holds the counts of every name below it, so the prover's formulas take its
// size times its depth: past what the search was given, the verdict is unknown at once, where a
// chain some tens of thousands deep once took the machine's memory. Within it, the chain is derived.
TEST(Search, AChainPastTheMemoryGivenIsUnknownAtOnce) {
  Prove::run_with_large_stack([] {
    auto start = std::chrono::steady_clock::now();
    auto later = start + std::chrono::seconds(60);
    EXPECT_EQ(Prove::search(chain(5000, "1"), {.want = Prove::Want::Numbered_moves, .deadline = later, .options = {.memory = std::size_t{1} << 20}})
                  .verdict,
              Verdict::Unknown);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(Prove::search(chain(300, "1"), numbered_moves(later)).verdict, Verdict::Derivable);
  });
}

}  // namespace
