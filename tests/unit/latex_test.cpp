/*
 * Checks the exact LaTeX written for a single structure and for whole derivations in two layouts.
 * Structures come mostly from typed lines through parse, and the text is compared character for
 * character, so blanks and line breaks count. A derivation is a list of steps: the first has an
 * empty label and holds the conclusion, and each later one holds a rule's label with the structure
 * that rule gave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/latex.h"
#include "dialogue/latex_ebproof.h"
#include "rules/history.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;
using Testing::parse;

// A compound ends in a blank and an atom does not, so a compound before a separator shows two
// blanks. The units have their own symbols only when not negated: bot gives \bot, but -bot gives
// \bar bot.
TEST(Latex, OfStructure) {
  struct Case {
    Structure s;
    std::string_view expected;
  };
  const Case cases[] = {
      {parse("[ -a | a ]"), "[ \\bar a ; a] "},
      {parse("( b * [ -a | a ] )"), "( b ; [ \\bar a ; a] ) "},
      {parse("( [ -a | a ] * [ -b | b ] )"), "( [ \\bar a ; a]  ; [ \\bar b ; b] ) "},
      {parse("[ 1 | bot | ( -a * -b * bot ) ]"), "[ \\mathsf{1} ; \\bot ; ( \\bar a ; \\bar b ; \\bot) ] "},
      {parse("1"), "\\mathsf{1}"},
      {parse("-bot"), "\\bar bot"},
      {parse("[ a ]"), "[ a] "},
      {Structure::par({}), "[ ] "},
      {Structure::times({}), "( ) "},
      // A name of one letter stays as it is; any other is one italic word, the bar over all of it.
      {parse("[ -foo | foo ]"), "[ \\overline{\\mathit{foo}} ; \\mathit{foo}] "},
      {parse("[ -a_b_c | a_b_c ]"), "[ \\overline{\\mathit{a\\_b\\_c}} ; \\mathit{a\\_b\\_c}] "},
      {parse("( -x~ * x~ )"), "( \\overline{\\mathit{x\\mbox{\\textasciitilde}}} ; \\mathit{x\\mbox{\\textasciitilde}}) "},
      {parse("[ _ | ~ | -Z | x1 ]"), "[ \\mathit{\\_} ; \\mathit{\\mbox{\\textasciitilde}} ; \\bar Z ; \\mathit{x1}] "},
      {parse("[ -bots | -bot | bot ]"), "[ \\overline{\\mathit{bots}} ; \\bar bot ; \\bot] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    EXPECT_EQ(Prove::latex_of_structure(c.s), c.expected);
  }
}

// Each \vlin joins a rule to the structure of the step before it: u1 stands beside [ -a | a | bot
// ], though it is stored with its result. The last structure goes into \vlhy. The five closing
// braces end \mathsf, \vlhy, two \vlin and \vlderivation.
TEST(Latex, Vlderivation) {
  std::vector<Prove::Step> steps{{"", parse("[ -a | a | bot ]")}, {"u1", parse("[ -a | a ]")}, {"ai", parse("1")}};
  std::string out;
  Prove::write_vlderivation(out, steps);
  EXPECT_EQ(out,
            "\\vlderivation {\n"
            "\\vlin{\\mathsf{u1}}{ }{[ \\bar a ; a ; \\bot] }{\n"
            "\\vlin{\\mathsf{ai}}{ }{[ \\bar a ; a] }{\n"
            "\\vlhy {\\mathsf{1}}}}}");
  out.clear();
  // One step means no rule, so no \vlin and three closing braces.
  Prove::write_vlderivation(out, {{"", parse("1")}});
  EXPECT_EQ(out, "\\vlderivation {\n\\vlhy {\\mathsf{1}}}");
}

// The newest structure on top, each step's rule at the line above the structure it was applied to;
// the rules of the menu marked [dn] with an arrow.
TEST(Latex, Prooftree) {
  struct Case {
    std::vector<Prove::Step> steps;
    std::string_view expected;
  };
  // The first case has the steps of the Vlderivation test, written here in reverse order. The
  // second mixes dlis, which gets no arrow, with u2, which does.
  const Case cases[] = {
      {{{"", parse("[ -a | a | bot ]")}, {"u1", parse("[ -a | a ]")}, {"ai", parse("1")}},
       "\\begin{prooftree}\n"
       "\\hypo{\\mathsf{1}}\n"
       "\\infer1[$\\mathsf{ai}{\\downarrow}$]{[ \\bar a ; a] }\n"
       "\\infer1[$\\mathsf{u1}{\\downarrow}$]{[ \\bar a ; a ; \\bot] }\n"
       "\\end{prooftree}"},
      {{{"", parse("[ a | ( -a * 1 ) ]")}, {"dlis", parse("( 1 * [ -a | a ] )")}, {"u2", parse("[ -a | a ]")}},
       "\\begin{prooftree}\n"
       "\\hypo{[ \\bar a ; a] }\n"
       "\\infer1[$\\mathsf{u2}{\\downarrow}$]{( \\mathsf{1} ; [ \\bar a ; a] ) }\n"
       "\\infer1[$\\mathsf{dlis}$]{[ a ; ( \\bar a ; \\mathsf{1}) ] }\n"
       "\\end{prooftree}"},
      {{{"", parse("1")}}, "\\begin{prooftree}\n\\hypo{\\mathsf{1}}\n\\end{prooftree}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    std::string out;
    Prove::write_prooftree(out, c.steps);
    EXPECT_EQ(out, c.expected);
  }
}

}  // namespace
