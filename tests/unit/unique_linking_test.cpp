#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "search/flat_form.h"
#include "search/sequent.h"
#include "search/unique_linking.h"
#include "tests/unit/exhaustive_search.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;
using Prove::Verdict;
using Types::Kind;

auto far_deadline() { return std::chrono::steady_clock::now() + std::chrono::hours(1); }

// A random shape over each of `pairs` names once and its negation once, in a random order.
Structure distinct_pairs(std::mt19937& random, int pairs) {
  std::vector<Structure> atoms;
  for (int i = 0; i < pairs; ++i) {
    atoms.push_back(Structure::atom("x" + std::to_string(i)));
    atoms.push_back(Structure::neg_atom("x" + std::to_string(i)));
  }
  std::shuffle(atoms.begin(), atoms.end(), random);
  return Testing::random_shape(random, atoms, 0, atoms.size());
}

TEST(UniqueLinking, OnlyWhereEveryAtomHasOnePartner) {
  const char* const outside[] = {
      "[ a | -a | bot ]", "( [ a | -a ] * 1 )", "[ a | -a | ( -bot * bot ) ]", "[ a | -a | a | -a ]", "[ a | -b ]",
      "[ a | b | -a ]",   "a",                  "1",
  };
  for (const char* text : outside) EXPECT_FALSE(Prove::by_unique_linking(Testing::parse(text))) << text;
  struct Case {
    const char* text;
    Verdict verdict;
  } inside[] = {
      {"[ a | -a ]", Verdict::Derivable},
      {"( a * -a )", Verdict::Not_derivable},
      {"[ a | b | ( -a * -b ) ]", Verdict::Derivable},
      {"[ ( a * b ) | ( -a * -b ) ]", Verdict::Not_derivable},  // apart
      {"[ -a | -b | ( a * b ) ]", Verdict::Derivable},
      {"[ ( a * -b ) | ( b * -a ) ]", Verdict::Not_derivable},  // a cycle
      {"[ [ a | b ] | ( -a * -b ) ]", Verdict::Derivable},      // a par in a par switches as one
      {"[ ( a * [ b | -b ] ) | -a ]", Verdict::Derivable},
      {"( [ a | -a ] * [ b | -b ] )", Verdict::Derivable},
      {"[ a | -a | b | -b ]", Verdict::Not_derivable},  // two parts
  };
  for (const Case& c : inside) EXPECT_EQ(Prove::by_unique_linking(Testing::parse(c.text)), c.verdict) << c.text;
}

// Up to four names: the contraction and every sequence of the dialogue's choices agree.
TEST(UniqueLinking, AgreesWithEveryChoiceOfTheRules) {
  std::mt19937 random(29);
  Testing::Exhaustive_search rules;
  int derivable = 0, refuted = 0;
  for (int round = 0; round < 2000; ++round) {
    Structure s = Prove::flat_form(distinct_pairs(random, 1 + static_cast<int>(random() % 4)));
    SCOPED_TRACE(Testing::shown(s));
    std::optional<Verdict> verdict = Prove::by_unique_linking(s);
    ASSERT_TRUE(verdict);
    ASSERT_EQ(*verdict == Verdict::Derivable, rules.derivable(s));
    (*verdict == Verdict::Derivable ? derivable : refuted) += 1;
  }
  EXPECT_GT(derivable, 200);
  EXPECT_GT(refuted, 200);
}

// The conclusions of a random proof in the sequent calculus whose axioms each have a name of their
// own: a times joins a formula of each of two proofs, a par two formulas of one.
std::vector<Structure> random_proof(std::mt19937& random, int axioms, int& names) {
  if (axioms == 1) {
    std::string name = "x" + std::to_string(names++);
    return {Structure::atom(name), Structure::neg_atom(name)};
  }
  int left = 1 + static_cast<int>(random() % (axioms - 1));
  std::vector<Structure> a = random_proof(random, left, names), b = random_proof(random, axioms - left, names);
  std::size_t i = random() % a.size(), j = random() % b.size();
  Structure joined = Structure::times({a[i], b[j]});
  a.erase(a.begin() + i), b.erase(b.begin() + j);
  a.insert(a.end(), b.begin(), b.end());
  a.push_back(joined);
  while (a.size() > 2 && random() % 3 == 0) {
    std::size_t x = random() % a.size(), y = random() % (a.size() - 1);
    if (y >= x) ++y;
    Structure par = Structure::par({a[x], a[y]});
    a.erase(a.begin() + std::max(x, y)), a.erase(a.begin() + std::min(x, y));
    a.push_back(par);
  }
  return a;
}

// Of 5 to 40 names: derivable structures, the same with two negated atoms' names swapped (most of
// them not derivable, by a cycle or parts apart), and random shapes: the prover with it and
// without it agree.
TEST(UniqueLinking, AgreesWithTheProverWithout) {
  std::mt19937 random(31);
  int derivable = 0, refuted = 0;
  for (int round = 0; round < 900; ++round) {
    int pairs = 5 + static_cast<int>(random() % 36), names = 0;
    Structure s = round % 3 == 2 ? distinct_pairs(random, pairs) : Structure::par(random_proof(random, pairs, names));
    if (round % 3 == 1) {
      std::string text = Testing::shown(s);
      std::size_t a = text.find("-x" + std::to_string(random() % pairs) + " "), b = text.find("-x0 ");
      std::size_t a_end = text.find(' ', a), b_end = text.find(' ', b);
      std::string first = text.substr(a, a_end - a), second = text.substr(b, b_end - b);
      if (a < b) text.replace(b, second.size(), first), text.replace(a, first.size(), second);
      else text.replace(a, first.size(), second), text.replace(b, second.size(), first);
      s = Testing::parse(text);
    }
    s = Prove::flat_form(s);
    SCOPED_TRACE(Testing::shown(s));
    Prove::Sequent_prover with(far_deadline()), without(far_deadline(), {.unique_linking = false});
    Verdict verdict = with.derivable(s);
    ASSERT_EQ(verdict, without.derivable(s));
    ASSERT_EQ(verdict, Prove::by_unique_linking(s));
    (verdict == Verdict::Derivable ? derivable : refuted) += 1;
  }
  EXPECT_GT(derivable, 300);
  EXPECT_GT(refuted, 400);
}

// The identity of a formula nested 100,000 deep, and the same with two atoms of one side swapped:
// decided without a stack as deep as the structure.
TEST(UniqueLinking, DeepIdentity) {
  auto side = [](bool negated, int depth, int swapped) {
    std::string last = "y";
    Structure f = negated ? Structure::neg_atom(last) : Structure::atom(last);
    for (int i = depth - 1; i >= 0; --i) {
      int n = i == swapped ? swapped + 1 : i == swapped + 1 ? swapped : i;
      Structure x = negated ? Structure::neg_atom("x" + std::to_string(n)) : Structure::atom("x" + std::to_string(n));
      Kind kind = (i % 2 == 1) != negated ? Kind::Par : Kind::Times;
      f = Structure::compound(kind, std::vector<Structure>{x, f});
    }
    return f;
  };
  for (int swapped : {-2, 500}) {
    Structure s = Structure::par({side(true, 100000, swapped), side(false, 100000, -2)});
    EXPECT_EQ(Prove::by_unique_linking(s), swapped < 0 ? Verdict::Derivable : Verdict::Not_derivable);
  }
}

}  // namespace
