#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogue/latex.h"
#include "rules/history.h"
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

namespace {

TEST(Latex, ExportThatCannotWriteKeepsTheCounterAndLeavesNoFile) {
  namespace fs = std::filesystem;
  fs::path folder = fs::temp_directory_path() / ("quillet-latex-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "proof1.tex");
  Prove::History h;
  Prove::start_history(h, parse("[ -a | a ]"));
  Prove::record_step(h, "ai", parse("1"));
  std::istringstream in;
  std::ostringstream out;
  Prove::Export_target target{folder / "missing", 1};
  {
    Prove::Console io(in, out);
    Prove::export_latex(io, h, target);  // the folder does not exist
    target.folder = folder;
    Prove::export_latex(io, h, target);  // proof1.tex is a folder
  }
  EXPECT_EQ(out.str(),
            "\nThe proof could not be written to the file <proof1.tex>: No such file or directory.\n\n"
            "\nThe proof could not be written to the file <proof1.tex>: Is a directory.\n\n");
  EXPECT_EQ(target.proof_counter, 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no stray file
  fs::remove(folder / "proof1.tex");
  std::ostringstream confirmed;
  {
    Prove::Console io(in, confirmed);
    Prove::export_latex(io, h, target);
  }
  EXPECT_EQ(confirmed.str(), "\n\nThe proof is written to the file <proof1.tex>.\n\n");
  EXPECT_EQ(target.proof_counter, 2u);
  std::ifstream file(folder / "proof1.tex", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "\n\\documentclass{article}\n\\usepackage{virginialake}\n\\begin{document}\n$$\n\\vlderivation {\n"
            "\\vlin{\\mathsf{ai}}{ }{[ \\bar a ; a] }{\n\\vlhy {\\mathsf{1}}}}\n$$\n\\end{document}");
  fs::remove_all(folder);
}

}  // namespace
