#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "search/flat_form.h"
#include "search/identity.h"
#include "search/sequent.h"
#include "tests/unit/exhaustive_search.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;
using Testing::dual;
using Types::Kind;

auto far_deadline() { return std::chrono::steady_clock::now() + std::chrono::hours(1); }

bool identity(const std::string& text) { return Prove::is_identity(Prove::flat_form(Testing::parse(text))); }

TEST(Identity, TellsAMinusoAFromTheRest) {
  struct Case {
    const char* text;
    bool identity;
  } cases[] = {
      {"[ a | -a ]", true},
      {"[ 1 | bot ]", true},
      {"[ ( a * b ) | -a | -b ]", true},
      {"[ ( a * a ) | -a | -a ]", true},
      {"[ ( a * [ b | 1 ] ) | -a | ( -b * bot ) ]", true},
      {"[ ( a * [ b | c ] ) | [ -a | ( -b * -c ) ] ]", true},  // spliced
      {"[ ( a * b ) | -a | -c ]", false},
      {"[ ( a * b ) | -a | -b | c ]", false},
      {"[ a | -a | b | -b ]", false},  // two identities are not one
      {"[ ( a * [ b | c ] ) | -a | ( -b * c ) ]", false},
      {"( a * -a )", false},
      {"[ a | -bot ]", false},
      {"[ bot | bot ]", false},
      {"a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(identity(c.text), c.identity) << c.text;
}

// Random formulas over a few names and the units: A -o A is told, and where it is told the
// dialogue's choices reach 1; formulas that differ from A by one atom, and random structures, are
// an identity only where the choices reach 1 too.
TEST(Identity, AgreesWithEveryChoiceOfTheRules) {
  std::mt19937 random(37);
  Testing::Exhaustive_search rules;
  int told = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<Structure> atoms;
    int n = 1 + static_cast<int>(random() % 4);
    const char* const names[] = {"a", "b", "1", "bot"};
    for (int i = 0; i < n; ++i) {
      std::string name = names[random() % 4];
      atoms.push_back(random() % 2 || name == "1" || name == "bot" ? Structure::atom(name) : Structure::neg_atom(name));
    }
    Structure a = Testing::random_shape(random, atoms, 0, atoms.size());
    std::vector<Structure> other_atoms = atoms;
    other_atoms[random() % atoms.size()] = Structure::atom("b");
    Structure b = Testing::random_shape(random, other_atoms, 0, other_atoms.size());
    for (const Structure& s : {Structure::par({dual(a), a}), Structure::par({dual(b), a}),
                               Testing::random_structure(random, 3, 4)}) {
      Structure flat = Prove::flat_form(s);
      if (Prove::has_negated_bot(flat)) continue;
      SCOPED_TRACE(Testing::shown(flat));
      bool is = Prove::is_identity(flat);
      if (is) ASSERT_TRUE(rules.derivable(flat));
      told += is;
    }
    ASSERT_TRUE(Prove::is_identity(Prove::flat_form(Structure::par({dual(a), a}))));
  }
  EXPECT_GE(told, 1500);
}

// Identities of 20 to 60 atoms over three names: the prover without it proves them too.
TEST(Identity, AgreesWithTheProverWithout) {
  std::mt19937 random(41);
  for (int round = 0; round < 60; ++round) {
    std::vector<Structure> atoms;
    int n = 10 + static_cast<int>(random() % 21);
    for (int i = 0; i < n; ++i) {
      std::string name = std::string(1, static_cast<char>('a' + random() % 3));
      atoms.push_back(random() % 2 ? Structure::atom(name) : Structure::neg_atom(name));
    }
    Structure a = Testing::random_shape(random, atoms, 0, atoms.size());
    Structure s = Prove::flat_form(Structure::par({dual(a), a}));
    SCOPED_TRACE(Testing::shown(s));
    Prove::Sequent_prover without(far_deadline(), {.identity = false, .unique_linking = false});
    EXPECT_EQ(without.derivable(s), Prove::Verdict::Derivable);
  }
}

// A formula nested 100,000 deep over two names, and its dual: told without a stack as deep.
TEST(Identity, Deep) {
  Structure f = Structure::atom("y");
  for (int i = 99999; i >= 0; --i)
    f = Structure::compound(i % 2 ? Kind::Par : Kind::Times, std::vector<Structure>{Structure::atom(i % 4 < 2 ? "a" : "b"), f});
  Structure g = Structure::neg_atom("y");
  for (int i = 99999; i >= 0; --i)
    g = Structure::compound(i % 2 ? Kind::Times : Kind::Par, std::vector<Structure>{Structure::neg_atom(i % 4 < 2 ? "a" : "b"), g});
  // The flat form by hand: g's outer par spliced into the root.
  std::vector<Structure> root{f};
  for (const Structure& e : g.elements()) root.push_back(e);
  EXPECT_TRUE(Prove::is_identity(Structure::par(root)));
  root[1] = Structure::neg_atom("b");  // was -a
  EXPECT_FALSE(Prove::is_identity(Structure::par(root)));
}

}  // namespace
