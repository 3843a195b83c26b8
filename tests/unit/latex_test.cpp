#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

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

namespace fs = std::filesystem;

Prove::History proof_of(const std::string& typed) {
  Prove::History h;
  Prove::start_history(h, parse(typed));
  Prove::record_step(h, "ai", parse("1"));
  return h;
}

fs::path fresh_folder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("quillet-latex-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> files_in(const fs::path& folder) {  // name -> content, "/" for a folder
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_directory() ? "/" : slurp(entry.path());
  return files;
}

const std::string worked_example =
    "\n\\documentclass{article}\n\\usepackage{virginialake}\n\\begin{document}\n$$\n\\vlderivation {\n"
    "\\vlin{\\mathsf{ai}}{ }{[ \\bar a ; a] }{\n\\vlhy {\\mathsf{1}}}}\n$$\n\\end{document}";

TEST(Latex, ExportNeverReplacesAFile) {
  struct Case {
    std::string name;
    std::map<std::string, std::string> before;  // "/" makes a folder
    std::uint64_t counter;
    std::string written;
    std::uint64_t next;
  };
  const Case cases[] = {
      {"empty", {}, 1, "proof1.tex", 2},
      {"earlier", {{"proof1.tex", "an earlier proof"}}, 1, "proof2.tex", 3},
      {"gap", {{"proof1.tex", "/"}, {"proof2.tex", "kept"}, {"proof4.tex", "kept too"}}, 1, "proof3.tex", 4},
      {"upwards", {{"proof3.tex", "kept"}}, 3, "proof4.tex", 5},  // never back to a lower free number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = fresh_folder(c.name);
    for (const auto& [name, content] : c.before) {
      if (content == "/")
        fs::create_directory(folder / name);
      else
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    std::istringstream in;
    std::ostringstream out;
    Prove::Export_target target{folder, c.counter};
    {
      Prove::Console io(in, out);
      Prove::export_latex(io, proof_of("[ -a | a ]"), target);
    }
    EXPECT_EQ(out.str(), "\n\nThe proof is written to the file <" + c.written + ">.\n\n");
    EXPECT_EQ(target.proof_counter, c.next);
    std::map<std::string, std::string> expected = c.before;
    expected[c.written] = worked_example;
    EXPECT_EQ(files_in(folder), expected);  // the earlier files untouched, no stray temporary
    fs::remove_all(folder);
  }
}

TEST(Latex, ExportThatCannotWriteKeepsTheCounterAndLeavesNoFile) {
  fs::path folder = fresh_folder("missing");
  std::istringstream in;
  std::ostringstream out;
  Prove::Export_target target{folder / "missing", 1};
  {
    Prove::Console io(in, out);
    Prove::export_latex(io, proof_of("[ -a | a ]"), target);
  }
  EXPECT_EQ(out.str(), "\nThe proof could not be written to the file <proof1.tex>: No such file or directory.\n\n");
  EXPECT_EQ(target.proof_counter, 1u);
  EXPECT_TRUE(files_in(folder).empty());
  fs::remove_all(folder);
}

// Two runs exporting into one folder at once: every proof gets a file of its own.
TEST(Latex, RacingExportsNeverShareAFile) {
  fs::path folder = fresh_folder("race");
  const int each = 40;
  std::vector<std::string> confirmations[2];
  auto run = [&](int who) {
    Prove::History h = proof_of(who == 0 ? "[ -a | a ]" : "[ -b | b ]");
    Prove::Export_target target{folder, 1};
    for (int i = 0; i < each; ++i) {
      std::istringstream in;
      std::ostringstream out;
      {
        Prove::Console io(in, out);
        Prove::export_latex(io, h, target);
      }
      confirmations[who].push_back(out.str());
    }
  };
  std::thread other(run, 1);
  run(0);
  other.join();
  std::map<std::string, std::string> files = files_in(folder);
  EXPECT_EQ(files.size(), 2u * each);
  std::set<std::string> named;
  for (const auto& list : confirmations) named.insert(list.begin(), list.end());
  EXPECT_EQ(named.size(), 2u * each);  // no two confirmations name the same file
  std::size_t of_a = 0;
  for (const auto& [name, content] : files) of_a += content.find("\\bar a") != std::string::npos;
  EXPECT_EQ(of_a, std::size_t{each});
  fs::remove_all(folder);
}

}  // namespace
