// prove as a script drives it: options told from lines, problem files, limits, and exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/golden/cli_fixture.h"

namespace {

using Testing::Cli;

// Each argument before -- that starts with - is an option; the usage errors name it.
TEST_F(Cli, OptionsAreToldFromLinesToDecide) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;  // the output whole; a part of the error
  };
  const Case cases[] = {
      {{"prove", "-v", "a -o a"}, 2, "", "unknown option '-v' (to decide a line that starts with -, put it after --: quillet prove -- -v)"},
      {{"prove", "-t", "5"}, 2, "", "unknown option '-t'"},
      {{"prove", "-V"}, 0, "quillet 0.1.0\n", ""},
      {{"prove", "--version"}, 0, "quillet 0.1.0\n", ""},
      {{"prove", "--brief", "--", "-a", "-v"}, 1, "not derivable\t-a\nnot derivable\t-v\n", ""},
      {{"prove", "--brief", "problems"}, 1, "not derivable\tproblems\n", ""},
      {{"prove", "--timeout", "inf", "a -o a"}, 2, "", "--timeout takes seconds above 0, at most 604800, or 0 or none for no limit, not 'inf'"},
      {{"prove", "--timeout", "1e308", "a -o a"}, 2, "", "not '1e308'"},
      {{"prove", "--timeout", "604801", "a -o a"}, 2, "", "not '604801'"},
      {{"prove", "--timeout", "-1", "a -o a"}, 2, "", "not '-1'"},
      {{"prove", "--timeout"}, 2, "", "--timeout takes seconds"},
      {{"prove", "--brief", "--timeout", "0", "a -o a"}, 0, "derivable\ta -o a\n", ""},
      {{"prove", "--brief", "--timeout=none", "a -o a"}, 0, "derivable\ta -o a\n", ""},
      {{"prove", "--brief", "--timeout", "604800", "a -o a"}, 0, "derivable\ta -o a\n", ""},
      {{"prove", "-f"}, 2, "", "-f needs a file"},
      {{"prove", "-f", "missing.txt"}, 2, "", "quillet: missing.txt: No such file"},  // said though nothing follows
      {{"prove", "--brief", "--timeout", "1e3", "a -o a"}, 0, "derivable\ta -o a\n", ""},
      {{"prove", "--brief", "--timeout", "1e-400", "a -o a"}, 2, "", "not '1e-400'"},  // reads as 0: no "none" by mistake
      {{"prove", "--latex=tikz", "a -o a"}, 2, "", "--latex= takes ebproof, not 'tikz'"},
      {{"prove", "--brief", "-f", "missing.txt", "a -o a"}, 2, "derivable\ta -o a\n", "quillet: missing.txt: No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + (c.args.size() > 2 ? c.args[2] : ""));
    Testing::Outcome o = run(c.args);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
}

std::vector<nlohmann::json> objects_of(const std::string& out) {
  std::vector<nlohmann::json> objects;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  return objects;
}

// Files and arguments mixed, in the order given, standard input as -: each answer names its file
// and line (an argument its place among the arguments), comments and blank lines passed by.
TEST_F(Cli, EachAnswerNamesItsFileAndLine) {
  std::ofstream(folder / "problems.txt") << "# identity\n[ a | -a ]\n\n% contraction\na -o a * a\n";
  Testing::Outcome o = run({"prove", "--json", "-f", "problems.txt", "a -o a", "--file", "-", "b -o b"}, "x |- x\n");
  EXPECT_EQ(o.status, 1);
  std::vector<nlohmann::json> objects = objects_of(o.out);
  ASSERT_EQ(objects.size(), 5U);
  const std::vector<std::pair<nlohmann::json, int>> expected{
      {"problems.txt", 2}, {"problems.txt", 5}, {nullptr, 1}, {"-", 1}, {nullptr, 2}};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i]["file"], expected[i].first) << i;
    EXPECT_EQ(objects[i]["line"], expected[i].second) << i;
  }
  EXPECT_EQ(objects[1]["verdict"], "not derivable");
}

// The derivation lists rule steps only; the menu choice that ends a proof of the unit stays in the
// answers, which replay.
TEST_F(Cli, TheDerivationOfTheUnitHasNoStep) {
  std::vector<nlohmann::json> objects = objects_of(run({"prove", "--json", "1"}).out);
  ASSERT_EQ(objects.size(), 1U);
  EXPECT_EQ(objects[0]["derivation"], nlohmann::json::parse(R"([{"rule": null, "structure": "1"}])"));
  EXPECT_EQ(objects[0]["answers"], nlohmann::json::parse(R"(["1", "5", "n"])"));
}

// --latex=ebproof writes the document for ebproof, under the same numbering as the default form.
TEST_F(Cli, TheEbproofFormFromProve) {
  Testing::Outcome o = run({"prove", "--brief", "--latex=ebproof", "a -o a"});
  EXPECT_EQ(o.status, 0);
  std::string tex = Testing::slurp(folder / "proof1.tex");
  EXPECT_NE(tex.find("\\usepackage{ebproof}"), std::string::npos) << tex.substr(0, 300);
  EXPECT_NE(tex.find("\\begin{prooftree}"), std::string::npos);
}

// Problem files in the library's format: each decided as the sequent of its axioms and hypotheses
// against its conjecture, the stated status compared; one outside MLL is an error naming its
// connective, line and column, and the batch goes on.
TEST_F(Cli, ProblemFilesAreDecidedAgainstTheirStatus) {
  const std::filesystem::path problems = std::filesystem::path(GOLDEN_DIR) / ".." / "problems";
  std::vector<std::string> args{"prove", "--json"};
  for (const char* name : {"identity", "modus_ponens", "currying", "de_morgan", "atom_o", "contraction", "weakening",
                           "mix", "additive"})
    args.insert(args.end(), {"-f", (problems / (std::string(name) + ".p")).string()});
  Testing::Outcome o = run(args);
  EXPECT_EQ(o.status, 2);  // the problem with & does not read
  std::vector<nlohmann::json> objects = objects_of(o.out);
  ASSERT_EQ(objects.size(), 9U);
  for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
    SCOPED_TRACE(objects[i].dump());
    EXPECT_EQ(objects[i]["agrees"], true);
    EXPECT_EQ(objects[i]["verdict"], i < 5 ? "derivable" : "not derivable");
  }
  EXPECT_EQ(objects[8]["verdict"], "syntax error");
  EXPECT_EQ(objects[8]["line"], 8);
  EXPECT_EQ(objects[8]["column"], 31);
  Testing::Outcome text = run({"prove", "-f", (problems / "additive.p").string(), "-f", (problems / "mix.p").string()});
  EXPECT_NE(text.out.find("syntax error at line 8, column 31: expected a connective of MLL: & is outside MLL"),
            std::string::npos) << text.out;
  EXPECT_NE(text.out.find("not derivable\n"), std::string::npos);
  EXPECT_NE(text.out.find("status Non-Theorem: the verdict agrees\n"), std::string::npos);
}

// A text whose first statement is fof( is one problem, whatever its name, and on standard input too;
// a disagreement is told.
TEST_F(Cli, AProblemIsKnownByItsFirstStatement) {
  const std::string problem =
      "% Status   : Theorem\n% a wrong claim, to be told\n\nfof(ax, axiom, a).\nfof(goal,\n    conjecture,\n    a * a).\n";
  std::ofstream(folder / "claim.txt") << problem;
  Testing::Outcome file = run({"prove", "--brief", "-f", "claim.txt"});
  EXPECT_EQ(file.out, "not derivable\tclaim.txt\n");
  Testing::Outcome hashed = run({"prove", "--brief", "-"}, "# a comment the line files allow\n" + problem);
  EXPECT_EQ(hashed.out, "not derivable\t-\n");
  std::ofstream(folder / "marked.txt") << "\xEF\xBB\xBF" << "a -o a\n";  // a byte-order mark first
  EXPECT_EQ(run({"prove", "--brief", "-f", "marked.txt"}).out, "derivable\ta -o a\n");
  Testing::Outcome line = run({"prove", "--brief", "claim.txt"});
  EXPECT_EQ(line.out, "syntax error\tclaim.txt\n");
  EXPECT_NE(line.err.find("'claim.txt' is decided as a line; -f claim.txt reads the file"), std::string::npos);
  Testing::Outcome piped = run({"prove", "-"}, problem);
  EXPECT_EQ(piped.status, 1);
  EXPECT_NE(piped.out.find("problem: -, conjecture goal\n"), std::string::npos) << piped.out;
  EXPECT_NE(piped.out.find("status Theorem: the verdict disagrees\n"), std::string::npos) << piped.out;
}

// --net: after each derivation its proof net, the leaves numbered in the structure decided; the JSON
// holds the same as "net", and only when asked.
TEST_F(Cli, TheNetOfEachDerivation) {
  struct Case {
    std::string line, text, json;
  };
  const Case cases[] = {
      {"[ a | b | 1 | ( -a * -b * bot ) ]", "net: links 2-4 3-5; ones 1; jumps 6>1",
       R"({"links": [[2, 4], [3, 5]], "ones": [1], "jumps": [[6, 1]]})"},
      {"a -o a", "net: links 1-2; ones; jumps", R"({"links": [[1, 2]], "ones": [], "jumps": []})"},
      {"[ bot | [ -a | a ] ]", "net on [ -a  | a  | bot ]: links 1-2; ones; jumps 3>1",  // derived as typed
       R"({"links": [[1, 2]], "ones": [], "jumps": [[3, 1]]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string out = run({"prove", "--net", c.line}).out;
    EXPECT_NE(out.find("\n\n" + c.text + "\n"), std::string::npos) << out;
    std::vector<nlohmann::json> objects = objects_of(run({"prove", "--net", "--json", c.line}).out);
    ASSERT_EQ(objects.size(), 1U);
    EXPECT_EQ(objects[0]["net"], nlohmann::json::parse(c.json));
    EXPECT_FALSE(objects_of(run({"prove", "--json", c.line}).out)[0].contains("net"));
  }
}

// --net-svg draws each derivation's net beside its other files, under one number.
TEST_F(Cli, TheNetDrawnBesideTheDerivation) {
  Testing::Outcome o = run({"prove", "--brief", "--net-svg", "--latex", "a -o a", "[ a | b | 1 | ( -a * -b * bot ) ]"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.err.find("The proof of argument 2 is written to the files <proof2.tex> and <proof2-net.svg>."),
            std::string::npos) << o.err;
  std::string net = Testing::slurp(folder / "proof2-net.svg");
  EXPECT_NE(net.find("<svg "), std::string::npos);
  EXPECT_NE(net.find("\u22a5"), std::string::npos);  // the bot, drawn
  EXPECT_TRUE(std::filesystem::exists(folder / "proof1-net.svg"));
}

// A memory bound too small for anything is unknown at once, its figure named, never an abort.
TEST_F(Cli, ATinyMemoryBoundIsUnknown) {
  setenv("QUILLET_OPTIONS", "least_formula_memory=100,memory=0", 1);
  Testing::Outcome o = run({"prove", "[ a | -a ]"});
  unsetenv("QUILLET_OPTIONS");
  EXPECT_EQ(o.status, 3);
  EXPECT_EQ(o.out, "unknown\nthe memory bound of 100 bytes was reached\n");
}

// An export bigger than the memory bound is not written, and says so: a derivation of n steps of
// n nodes each draws n squared.
TEST_F(Cli, AnExportPastTheMemoryBoundIsNotWritten) {
  std::string chain = "[ a | -a ]";
  for (int i = 0; i < 300; ++i) chain = "[ bot | " + chain + " ]";
  setenv("QUILLET_OPTIONS", "least_formula_memory=1048576,memory=0", 1);
  Testing::Outcome o = run({"prove", "--brief", "--svg", chain});
  unsetenv("QUILLET_OPTIONS");
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(o.out, "derivable\t" + chain + "\n");
  EXPECT_NE(o.err.find("The proof of argument 1 is not written: its files would take more than 1 MB."), std::string::npos)
      << o.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "proof1.svg"));
}

}  // namespace
