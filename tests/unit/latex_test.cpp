#include <gtest/gtest.h>

#include "prove/history.h"
#include "prove/latex.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;
using Testing::parse;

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
      {parse("x_1"), "x_1"},  // names are written as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    EXPECT_EQ(Prove::latex_of_structure(c.s), c.expected);
  }
}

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
  Prove::write_vlderivation(out, {{"", parse("1")}});
  EXPECT_EQ(out, "\\vlderivation {\n\\vlhy {\\mathsf{1}}}");
}

}  // namespace
