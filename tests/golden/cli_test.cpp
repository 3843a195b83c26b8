// The command line: help, version, usage errors, and `prove` with its verdicts, answers and exit statuses.
#include <gtest/gtest.h>

#include "tests/golden/process.h"

namespace {

namespace fs = std::filesystem;

class Cli : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("quillet-cli-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  Testing::Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
    std::ofstream(folder / "in", std::ios::binary) << input;
    return Testing::run_quillet(args, folder / "in", folder);
  }
  fs::path folder;
};

TEST_F(Cli, HelpVersionAndUsageErrors) {
  for (std::string flag : {"--help", "-h"}) {
    Testing::Outcome help = run({flag});
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"prove", "--answers", "--latex", "--timeout", "--version"})
      EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(run({"--version"}).out, "quillet 0.1.0\n");
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"prove", "--bogus"}, {"frobnicate"},
                                        {"prove", "--timeout", "soon"}}) {
    Testing::Outcome bad = run(args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("Try 'quillet --help'"), std::string::npos);
  }
}

TEST_F(Cli, ProveVerdictsAndExitStatus) {
  Testing::Outcome all = run({"prove", "[ -a | a ]", "1"});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out, "derivable\n\t1 \nai\t----------\n\t[ -a  | a ] \n\n\nderivable\n\t1 \n\n\n");
  Testing::Outcome mixed = run({"prove", "--", "-a", "[ ( a * -b ) | [ b | -a ] ]"});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.out,
            "not derivable\natom a occurs 0 times, -a 1 time\nnot derivable\n"
            "no rule applies to [ [ -a  | b ]  | ( -b  * a ) ] \nits flat form is derivable: [ -a  | b  | ( -b  * a ) ] \n");
  Testing::Outcome lines = run({"prove"}, "[ a | -a ]\n\n[ a |\n");
  EXPECT_EQ(lines.status, 2);
  EXPECT_EQ(lines.out, "derivable\n\t1 \nai\t----------\n\t[ -a  | a ] \n\n\nsyntax error: [ a |\n");
}

// A derivable structure of 100 atoms, 25 names, made from a random proof: its answers, read off the
// sequent proof the search finds, take the dialogue to the unit.
TEST_F(Cli, AnswersOfAHundredAtomStructureReplay) {
  const std::string problem =
      "[ ( w * g * s * b ) | ( -r * 1 ) | -s | ( [ -k | ( y * k ) | -y ] * -m ) | ( m * d * j )"
      " | ( -k * -w ) | ( h * s * j ) | ( m * -i ) | ( i * -x ) | f | h | ( -p * -u * -a * 1 ) | u"
      " | ( r * -g * -j * -j * -o ) | ( -c * -m ) | -j | a | ( r * -s * [ -r | ( -a * b * r ) ] )"
      " | ( -u * p * -g * s ) | -p | -j | u | s | ( i * f * -k ) | j | ( x * -q ) | q | ( a * -f ) | i"
      " | ( -y * -b * -u ) | ( y * -f * [ -f | k ] * o * -m * -i * [ -o | s | d"
      " | ( -s * x * -d * o ) ] ) | -r | -x | ( p * -b ) | k | -d | -y | -h | u | ( c * j * -h )"
      " | ( f * -s * y * -s ) | ( -i * m ) | g ]";
  Testing::Outcome answers = run({"prove", "--answers", "--", problem});
  ASSERT_EQ(answers.status, 0);
  ASSERT_EQ(answers.out.rfind("derivable\n", 0), 0u);
  Testing::Outcome replay = run({}, answers.out.substr(std::string("derivable\n").size()));
  EXPECT_NE(replay.out.find("\nDone.\n"), std::string::npos);
}

TEST_F(Cli, NotDerivableWithReasonAndFlatForm) {
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      // The flat form unwraps every one-element bracket at every depth.
      {"[ ( [ a | -a ] ) ]", "not derivable\nno rule applies to ( ) \nits flat form is derivable: [ -a  | a ] \n"},
      {"( ( 1 ) )", "not derivable\nno rule applies to ( ) \nits flat form is derivable: 1 \n"},
      {"[ [ 1 ] ]", "not derivable\nno rule applies to [ [ 1 ] ] \nits flat form is derivable: 1 \n"},
      {"[ [ a | -a ] ]", "not derivable\nno rule applies to [ 1 ] \nits flat form is derivable: [ -a  | a ] \n"},
      {"[ b | b | -b ]", "not derivable\natom b occurs 2 times, -b 1 time\n"},
      {"( a * -a )", "not derivable\nthe measure is 0; a derivable structure has measure 1\n"},
      {"[ ( A * -B ) | ( B * -A ) | ( [ -A | -B ] * [ B | A ] ) ]", "not derivable\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Testing::Outcome outcome = run({"prove", "--", c.input});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, c.expected);
  }
}

TEST_F(Cli, AnswersReplayInTheDialogueAndLatexExports) {
  const std::vector<std::string> problems = {"[ a | b | 1 | ( -a * -b * bot ) ]", "[ ( a * b ) | -a | -b ]",
                                             "[ ( a * ( b * c ) ) | -a | -b | -c ]", "1", "[ a | -a | bot ]",
                                             "( 1 * [ a | -a ] * [ bot | 1 ] )", "( 1 * 1 * 1 * [ ( 1 * 1 ) ] )",
                                             "( 1 * ( [ 1 ] * 1 * 1 ) )",
                                             "[ ( A * -B ) | ( B * -A ) | ( B * -C ) | ( C * -B ) | ( [ -A | C ] * [ -C | A ] ) ]"};
  for (const std::string& problem : problems) {
    SCOPED_TRACE(problem);
    Testing::Outcome answers = run({"prove", "--answers", problem});
    ASSERT_EQ(answers.status, 0);
    ASSERT_EQ(answers.out.rfind("derivable\n", 0), 0u);
    Testing::Outcome replay = run({}, answers.out.substr(std::string("derivable\n").size()));
    EXPECT_NE(replay.out.find("\nDone.\n"), std::string::npos);
  }
  Testing::Outcome latex = run({"prove", "--latex", "[ -a | a ]", "[ -b | b ]"});
  EXPECT_NE(latex.out.find("The proof is written to the file <proof2.tex>."), std::string::npos);
  EXPECT_EQ(Testing::slurp(folder / "proof1.tex"),
            "\n\\documentclass{article}\n\\usepackage{virginialake}\n\\begin{document}\n$$\n\\vlderivation {\n"
            "\\vlin{\\mathsf{ai}}{ }{[ \\bar a ; a] }{\n\\vlhy {\\mathsf{1}}}}\n$$\n\\end{document}");
}

}  // namespace
