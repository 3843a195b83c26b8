// The command line: help, version, usage errors, and `prove` with its verdicts, answers and exit statuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <unistd.h>

#include "tests/golden/cli_fixture.h"

namespace {

namespace fs = std::filesystem;

using Testing::Cli;

TEST_F(Cli, HelpVersionAndUsageErrors) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"-h"}, {"prove", "--help"}, {"prove", "-h"}}) {
    Testing::Outcome help = run(args);
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"--answers", "--brief", "--json", "--as-typed", "--latex", "--svg", "--timeout", "-o", "|-"})
      EXPECT_NE(help.out.find(word), std::string::npos) << word;
    EXPECT_EQ(help.out.find("Options of the dialogue") != std::string::npos, args.size() == 1);  // prove's help is its own
  }
  EXPECT_EQ(run({"--version"}).out, "quillet 0.1.0\n");
  EXPECT_EQ(run({"-V"}).out, "quillet 0.1.0\n");
  for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"prove", "--bogus"}, {"frobnicate"},
                                        {"--formulas", "extra"}, {"prove", "--timeout", "soon"},
                                        {"prove", "--brief", "--answers"}, {"prove", "--json", "--brief"},
                                        {"--svg", "[ a | -a ]"}}) {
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
  Testing::Outcome mixed = run({"prove", "--as-typed", "--", "-a", "[ ( a * -b ) | [ b | -a ] ]"});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_EQ(mixed.out,
            "not derivable\natom a occurs 0 times, -a 1 time\nnot derivable\n"
            "no rule applies to [ [ -a  | b ]  | ( -b  * a ) ]\nits flat form is derivable: [ -a  | b  | ( -b  * a ) ]\n");
  // Blank lines and comments of a problems file are passed by.
  Testing::Outcome lines = run({"prove"}, "# problems\n[ a | -a ]\n\n  # more\n[ a |\n");
  EXPECT_EQ(lines.status, 2);
  EXPECT_EQ(lines.out, "derivable\n\t1 \nai\t----------\n\t[ -a  | a ] \n\n\nsyntax error at column 6: expected a structure: [ a |\n");
}

TEST_F(Cli, UnknownWhenTheTimeoutPasses) {
  // Derivable, 1,000 atoms of six names from a random sequent proof: far from decided in a hundredth of a second.
  std::string hard = Testing::slurp(std::filesystem::path(GOLDEN_DIR) / "undecided_in_a_hundredth.txt");
  hard.erase(hard.find_last_not_of('\n') + 1);
  Testing::Outcome unknown = run({"prove", "--timeout=0.01", hard, "[ -a | a ]"});
  EXPECT_EQ(unknown.status, 3);
  EXPECT_EQ(unknown.out, "unknown\nthe time limit of 0.01 s ran out\nderivable\n\t1 \nai\t----------\n\t[ -a  | a ] \n\n\n");
  Testing::Outcome refuted = run({"prove", "--timeout", "0.01", "--", hard, "-a"});
  EXPECT_EQ(refuted.status, 1);  // not derivable outweighs unknown
  EXPECT_EQ(refuted.out, "unknown\nthe time limit of 0.01 s ran out\nnot derivable\natom a occurs 0 times, -a 1 time\n");
  Testing::Outcome json = run({"prove", "--json", "--timeout=0.01", hard});
  EXPECT_NE(json.out.find("\"reason\":\"the time limit of 0.01 s ran out\""), std::string::npos) << json.out.substr(0, 200);
  Testing::Outcome answers = run({"prove", "--answers", "--timeout=0.01", hard});
  EXPECT_EQ(answers.out, "");
  EXPECT_EQ(answers.err, "unknown\t" + hard + "\nthe time limit of 0.01 s ran out\n");
}

TEST_F(Cli, UnknownNamesTheMemoryBound) {
  // ( x0 * 1 ) -o x0 with x0 = ( a0 * [ a1 | ( a2 * ... ( b * b ) ) ] ) 2,000 deep: each level's
  // formula holds the counts of every name below it, some 24 MB in all, past a bound of 1 MB. With
  // one b, x0 -o x0 has every atom of one partner: the verdict needs no formula, the derivation does.
  auto deep = [](const std::string& last) {
    std::string f = last;
    for (int i = 1999; i >= 0; --i) f = "( a" + std::to_string(i) + (i % 2 ? " | " : " * ") + f + " )";
    return f;
  };
  std::string line = "( " + deep("( b * b )") + " * 1 ) -o " + deep("( b * b )"), linked = deep("b") + " -o " + deep("b");
  setenv("QUILLET_OPTIONS", "memory=0,least_formula_memory=1048576", 1);
  Testing::Outcome text = run({"prove", line});
  Testing::Outcome json = run({"prove", "--json", line});
  Testing::Outcome brief = run({"prove", "--brief", line});
  Testing::Outcome known = run({"prove", linked});
  Testing::Outcome known_brief = run({"prove", "--brief", linked});
  unsetenv("QUILLET_OPTIONS");
  EXPECT_EQ(known.status, 0);
  std::string built = "\nderivable\nits derivation was not built: the memory bound of 1 MB was reached\n";
  EXPECT_TRUE(known.out.ends_with(built)) << known.out.substr(known.out.size() - std::min<std::size_t>(200, known.out.size()));
  EXPECT_EQ(known_brief.out, "derivable\t" + linked + "\n");
  EXPECT_EQ(text.status, 3);
  std::size_t verdict = text.out.find("\nunknown\n");
  ASSERT_NE(verdict, std::string::npos) << text.out.substr(0, 200);
  EXPECT_EQ(text.out.substr(verdict), "\nunknown\nthe memory bound of 1 MB was reached\n");
  EXPECT_NE(json.out.find("\"reason\":\"the memory bound of 1 MB was reached\""), std::string::npos) << json.out.substr(0, 200);
  EXPECT_EQ(brief.out, "unknown\t" + line + "\n");
}

TEST_F(Cli, TheTimeoutHoldsWhereOneNameRepeatsThousandsOfTimes) {
  // 4,002 atoms of one name: every a may be linked to every -a. The answer comes when the limit
  // passes, not many times later.
  std::string many = "[ ";
  for (int i = 0; i < 2000; ++i) many += "( a * -a ) | ";
  many += "a | -a ]";
  auto start = std::chrono::steady_clock::now();
  Testing::Outcome outcome = run({"prove", "--brief", "--timeout=0.5", many});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.out, "unknown\t" + many + "\n");
  EXPECT_LT(seconds, 5.0);
}

TEST_F(Cli, TheTimeoutHoldsOnDeepNesting) {
  // A times nested 20,000 deep: its flat form, and each choice the dialogue lists for it, are as
  // big as the whole. With two -bot at its heart, no unit it holds can be taken away for nothing: the
  // dialogue's choices are weighed, and the answer comes when the limit passes, not many times later.
  auto chain_around = [](const std::string& heart, int depth = 20000) {
    std::string chain;
    for (int i = 0; i < depth; ++i) chain += "( ";
    chain += heart;
    for (int i = 0; i < depth; ++i) chain += " * 1 )";
    return chain;
  };
  auto start = std::chrono::steady_clock::now();
  Testing::Outcome outcome =
      run({"prove", "--brief", "--as-typed", "--timeout=0.5"}, chain_around("( [ bot | -bot ] * [ bot | -bot ] )") + "\n");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.out.rfind("unknown\t", 0), 0u);
  EXPECT_LT(seconds, 5.0);
  // Of units alone, the chain is quickly found derivable, as typed as its flat form ( 1 * 1 * ... ) is;
  // and so, as typed, is a chain 5,000 deep around one -bot, whose units' choices are told apart
  // without each being made (that took 7.5 s).
  using Arguments = std::vector<std::string>;
  struct Case {
    std::string heart;
    int depth;
    Arguments arguments;
  };
  for (const Case& c : {Case{"1", 20000, {"prove", "--brief", "--as-typed", "--timeout=4"}},
                        Case{"1", 20000, {"prove", "--brief", "--timeout=4"}},
                        Case{"[ bot | -bot ]", 5000, {"prove", "--brief", "--as-typed", "--timeout=4"}}}) {
    SCOPED_TRACE(c.heart);
    start = std::chrono::steady_clock::now();
    outcome = run(c.arguments, chain_around(c.heart, c.depth) + "\n");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(outcome.status, 0) << outcome.out.substr(0, 60) << "\n" << outcome.err;
    EXPECT_EQ(outcome.out.rfind("derivable\t", 0), 0u);
    EXPECT_LT(seconds, 5.0);
  }
}

// Under a limit on the address space (ulimit -v), the thread that decides takes a stack that leaves
// the rest room: a chain 20,000 deep is decided within 300 MB. A line the memory left cannot hold is
// said to be out of memory, and the lines not answered undecided, not a crash.
TEST_F(Cli, AnAddressSpaceLimitIsNoCrash) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than the limit";
#else
  auto within_limit = [&](const std::string& input) {
    std::ofstream(folder / "in", std::ios::binary) << input;
    return Testing::run_captured("sh", {"-c", "ulimit -v 300000 && exec \"$0\" prove --brief", QUILLET_BINARY},
                                 folder / "in", folder);
  };
  std::string chain;
  for (int i = 0; i < 20000; ++i) chain += "( ";
  chain += "1";
  for (int i = 0; i < 20000; ++i) chain += " * 1 )";
  Testing::Outcome deep = within_limit("( a * -a )\n" + chain + "\n");
  EXPECT_EQ(deep.status, 1) << deep.err;
  EXPECT_TRUE(deep.out == "not derivable\t( a * -a )\nderivable\t" + chain + "\n") << deep.out.substr(0, 80);
  std::string wide = "[ a0";
  for (int i = 1; i < 4000000; ++i) wide += " | a" + std::to_string(i);
  Testing::Outcome big = within_limit("[ a | -a ]\n" + wide + " ]\n( a * -a )\n");
  EXPECT_EQ(big.status, 3);
  EXPECT_EQ(big.out, "derivable\t[ a | -a ]\n");
  EXPECT_EQ(big.err, "quillet: out of memory: the lines not yet answered are undecided\n");
#endif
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
  Testing::Outcome replay = run({}, answers.out);
  EXPECT_NE(replay.out.find("\nDone.\n"), std::string::npos);
}

// Derivable, 200 atoms from a random proof with bots inside times: the first proof found splits
// where the dialogue cannot follow (two sides each hold formulas that meet no dual atom of their
// element), and the derivation comes from a split it can follow, at once, not from a search of
// the dialogue's choices that the limit cuts short.
TEST_F(Cli, AnswersComeFromASplitTheDialogueCanFollow) {
  std::string problem = Testing::slurp(std::filesystem::path(GOLDEN_DIR) / "derivation_needs_another_split.txt");
  problem.erase(problem.find_last_not_of('\n') + 1);
  Testing::Outcome answers = run({"prove", "--answers", "--timeout=30", "--", problem});
  ASSERT_EQ(answers.status, 0);
  Testing::Outcome replay = run({}, answers.out);
  EXPECT_NE(replay.out.find("\nDone.\n"), std::string::npos);
}

TEST_F(Cli, NotDerivableWithReasonAndFlatForm) {
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      // The flat form unwraps every one-element bracket at every depth.
      {"[ ( [ a | -a ] ) ]", "not derivable\nno rule applies to ( )\nits flat form is derivable: [ -a  | a ]\n"},
      {"( ( 1 ) )", "not derivable\nno rule applies to ( )\nits flat form is derivable: 1\n"},
      {"[ [ 1 ] ]", "not derivable\nno rule applies to [ [ 1 ] ]\nits flat form is derivable: 1\n"},
      {"[ [ a | -a ] ]", "not derivable\nno rule applies to [ 1 ]\nits flat form is derivable: [ -a  | a ]\n"},
      {"[ b | b | -b ]", "not derivable\natom b occurs 2 times, -b 1 time\n"},
      {"( a * -a )", "not derivable\nthe measure is 0; a derivable structure has measure 1\n"},
      {"[ ( A * -B ) | ( B * -A ) | ( [ -A | -B ] * [ B | A ] ) ]", "not derivable\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Testing::Outcome outcome = run({"prove", "--as-typed", "--", c.input});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, c.expected);
  }
}

// By default a structure is decided by its flat form; where the dialogue cannot reach 1 from the
// structure as typed, the derivation, and the answers, start from the flat form.
TEST_F(Cli, TheFlatFormDecides) {
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      {"[ [ 1 ] ]", "derivable\nas typed the dialogue cannot reach 1; its flat form is derivable: 1\n\t1 \n\n\n"},
      {"[ [ a | -a ] ]",
       "derivable\nas typed the dialogue cannot reach 1; its flat form is derivable: [ -a  | a ]\n"
       "\t1 \nai\t----------\n\t[ -a  | a ] \n\n\n"},
      // Typed nesting the dialogue can follow: the derivation starts from the structure as typed.
      {"[ ( a * ( b * c ) ) | -a | -b | -c ]", "derivable\n"},
      {"[ b | b | -b ]", "not derivable\natom b occurs 2 times, -b 1 time\n"},
      {"[ ( A * -B ) | ( B * -A ) | ( [ -A | -B ] * [ B | A ] ) ]", "not derivable\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Testing::Outcome outcome = run({"prove", "--", c.input});
    EXPECT_EQ(outcome.out.substr(0, c.expected.size()), c.expected);
    EXPECT_EQ(outcome.status, c.expected.rfind("derivable", 0) == 0 ? 0 : 1);
  }
  Testing::Outcome typed = run({"prove", "[ ( a * ( b * c ) ) | -a | -b | -c ]"});
  EXPECT_NE(typed.out.find("\t[ -a  | -b  | -c  | ( a  * ( b  * c ) ) ] \n\n\n"), std::string::npos);
}

// Five theorems every course starts from, typed as structures the natural way: derivable, and
// --answers with all of them replays each to Done. in one run of the dialogue.
TEST_F(Cli, AnswersOfSeveralStructuresReplayInOneRun) {
  const std::vector<std::string> theorems = {
      "[ [ -a | -b ] | ( a * b ) ]",                        // identity
      "[ ( a * -b ) | [ b | -a ] ]",                        // contraposition
      "[ ( ( a * b ) * -c ) | [ -a | [ -b | c ] ] ]",       // currying
      "[ [ -a | ( -b * -c ) ] | [ ( a * b ) | c ] ]",       // linear distributivity
      "[ [ [ -a | -b ] | -c ] | ( a * ( b * c ) ) ]",       // associativity
  };
  std::vector<std::string> args{"prove", "--answers", "--"};
  args.insert(args.end(), theorems.begin(), theorems.end());
  args.push_back("[ a | a ]");  // not derivable: said on standard error only
  Testing::Outcome answers = run(args);
  EXPECT_EQ(answers.status, 1);
  EXPECT_TRUE(answers.err.ends_with("\nnot derivable\t[ a | a ]\n")) << answers.err;
  Testing::Outcome replay = run({}, answers.out);
  std::size_t done = 0;
  for (std::size_t at = 0; (at = replay.out.find("\nDone.\n", at)) != std::string::npos; ++at) ++done;
  EXPECT_EQ(done, theorems.size());
  EXPECT_EQ(replay.out.find("Syntax error"), std::string::npos);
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
    EXPECT_EQ(answers.out.rfind(problem + "\n", 0), 0u);  // typed as given: the dialogue takes it to 1
    Testing::Outcome replay = run({}, answers.out);
    EXPECT_NE(replay.out.find("\nDone.\n"), std::string::npos);
  }
  Testing::Outcome latex = run({"prove", "--latex", "[ -a | a ]", "[ -b | b ]"});
  EXPECT_NE(latex.out.find("The proof of argument 2 is written to the file <proof2.tex>."), std::string::npos);
  EXPECT_EQ(Testing::slurp(folder / "proof1.tex"),
            "\n\\documentclass{article}\n\\usepackage{virginialake}\n\\begin{document}\n$$\n\\vlderivation {\n"
            "\\vlin{\\mathsf{ai}}{ }{[ \\bar a ; a] }{\n\\vlhy {\\mathsf{1}}}}\n$$\n\\end{document}");
}

// prove --svg draws each derivation in proofN.svg, alone or beside proofN.tex under the same number,
// by the naming of the LaTeX export; the drawing is the dialogue's.
TEST_F(Cli, ProveDrawsEachDerivation) {
  const std::string worked_example =
      Testing::slurp(fs::path(GOLDEN_DIR) / "svg_export_worked_example.files" / "proof1.svg");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> before;  // files already there
    std::string out_has, err;
    std::vector<std::string> written;  // each holds the worked example's drawing, or its LaTeX
  };
  const Case cases[] = {
      {{"prove", "--svg", "[ -a | a ]", "[ -a | a ]"}, {}, "The proof of argument 2 is written to the file <proof2.svg>.", "",
       {"proof1.svg", "proof2.svg"}},
      {{"prove", "--svg", "--latex", "[ -a | a ]"}, {}, "The proof of argument 1 is written to the files <proof1.tex> and <proof1.svg>.",
       "", {"proof1.tex", "proof1.svg"}},
      // a number one file of another proof holds is skipped by both
      {{"prove", "--svg", "--latex", "[ -a | a ]"}, {"proof1.svg", "proof2.tex"},
       "The proof of argument 1 is written to the files <proof3.tex> and <proof3.svg>.", "", {"proof3.tex", "proof3.svg"}},
      {{"prove", "--svg", "[ -a | a ]"}, {"proof1.tex"}, "The proof of argument 1 is written to the file <proof2.svg>.", "",
       {"proof2.svg"}},
      {{"prove", "--svg", "--brief", "[ -a | a ]"}, {}, "derivable\t[ -a | a ]\n",
       "\n\nThe proof of argument 1 is written to the file <proof1.svg>.\n\n", {"proof1.svg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    for (const std::string& name : c.before) std::ofstream(folder / name) << "kept";
    Testing::Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find(c.out_has), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, c.err);
    for (const std::string& name : c.before) EXPECT_EQ(Testing::slurp(folder / name), "kept");
    for (const std::string& name : c.written) {
      std::string text = Testing::slurp(folder / name);
      if (name.ends_with(".svg"))
        EXPECT_EQ(text, worked_example);
      else
        EXPECT_NE(text.find("\\vlderivation"), std::string::npos);
    }
    std::size_t files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    EXPECT_EQ(files, c.before.size() + c.written.size() + 1);  // and the input
  }
}

// Two runs in one folder: the second run's export keeps the first run's file and takes the next name.
TEST_F(Cli, ASecondRunKeepsTheFirstRunsExport) {
  Testing::Outcome first = run({}, "[ a | -a ]\n1\ny\nquit\n");
  EXPECT_NE(first.out.find("The proof is written to the file <proof1.tex>."), std::string::npos);
  std::string earlier = Testing::slurp(folder / "proof1.tex");
  Testing::Outcome second = run({}, "[ b | -b ]\n1\ny\n[ c | -c ]\n1\ny\nquit\n");
  EXPECT_NE(second.out.find("The proof is written to the file <proof2.tex>."), std::string::npos);
  EXPECT_NE(second.out.find("The proof is written to the file <proof3.tex>."), std::string::npos);
  EXPECT_EQ(Testing::slurp(folder / "proof1.tex"), earlier);
  EXPECT_NE(Testing::slurp(folder / "proof2.tex").find("\\bar b"), std::string::npos);
  EXPECT_NE(Testing::slurp(folder / "proof3.tex").find("\\bar c"), std::string::npos);
}

// A standard output that cannot be written, or a standard input that cannot be read, is reported
// once on standard error with status 1; the end of input is no error.
TEST_F(Cli, ReadAndWriteErrorsAreReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "[ a | -a | bot ]\n3\n1\nn\n";
  const std::string full = "quillet: write error: No space left on device\n";
  const std::string directory = "quillet: read error: Is a directory\n";
  struct Case {
    std::vector<std::string> args;
    std::string input;  // "/" reads a folder
    bool to_full;
    std::string err;
    int status;
  };
  const Case cases[] = {
      {{}, "[ a | -a ]\n1\nn\nquit\n", true, full, 1},
      {{}, many + "quit\n", true, full, 1},  // stops at the first failed flush
      {{"prove", "[ a | -a ]"}, "", true, full, 4},  // prove: 4 when its output cannot be written
      {{"prove"}, "[ a | -a ]\n-a\n", true, full, 4},
      {{"--help"}, "", true, full, 1},
      {{}, "/", false, directory, 1},
      {{"prove"}, "/", false, directory, 2},  // and 2 when its input cannot be read
      {{}, "[ a | -a ]\n1\n", false, "", 0},  // the end of input at the export question
      {{"prove"}, "", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 20) + (c.to_full ? " > /dev/full" : ""));
    fs::path input = folder / "in";
    if (c.input == "/")
      input = folder;
    else
      std::ofstream(input, std::ios::binary) << c.input;
    std::vector<std::string> argv{QUILLET_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    fs::path output = c.to_full ? fs::path("/dev/full") : folder / ".stdout";
    Testing::Ended ended = Testing::wait_for(Testing::launch({argv, input, output, -1, folder / ".stderr", folder}));
    EXPECT_EQ(Testing::slurp(folder / ".stderr"), c.err);
    EXPECT_EQ(ended.status, c.status);
  }
}

// For scripts: --brief gives one line per structure, the structure as given; a syntax error shows
// control bytes escaped; with --answers or --brief the export confirmations go to standard error.
TEST_F(Cli, ProveForScripts) {
  std::string slow = "[ ( a0", negations = " | -a0";  // derivable, in more steps than a microsecond allows
  for (int i = 1; i < 30; ++i) {
    slow += " * a" + std::to_string(i);
    negations += " | -a" + std::to_string(i);
  }
  slow += " )" + negations + " ]";
  const std::string bad_character = "a name, a bracket, '|' or '*'";
  struct Case {
    std::vector<std::string> args;
    std::string input, out, err;
    int status;
  };
  const Case cases[] = {
      {{"prove"}, "[ a \033[2J| -a ]\n", "syntax error at column 5: expected " + bad_character + ": [ a \\x1b[2J| -a ]\n", "", 2},
      {{"prove", "--", "[ a\t|\x7f", "-a\n"}, "",
       "syntax error at column 6: expected " + bad_character + ": [ a\\x09|\\x7f\n"
       "syntax error at column 3: expected an operator, ',', '|-' or the end of the line: -a\\x0a\n", "", 2},
      // bytes that are not UTF-8, and a C1 control (CSI) in UTF-8, shown as bytes; other UTF-8 as it is
      {{"prove", "--", "[ a \xff\xfe| \xe2\x82", "[ \xc3\xa9 | \xc2\x9b" "2J | \xe2\x82\xac ]"}, "",
       "syntax error at column 5: expected " + bad_character + ": [ a \\xff\\xfe| \\xe2\\x82\n"
       "syntax error at column 3: expected " + bad_character + ": [ \xc3\xa9 | \\xc2\\x9b2J | \xe2\x82\xac ]\n", "", 2},
      {{"prove", "--brief", "--", "[  a | -a ]", "-a", "[ [ a | -a ] ]", "[ a |"}, "",
       "derivable\t[  a | -a ]\nnot derivable\t-a\nderivable\t[ [ a | -a ] ]\nsyntax error\t[ a |\n", "", 2},
      {{"prove", "--brief", "--timeout", "0.000001"}, slow + "\n", "unknown\t" + slow + "\n", "", 3},
      {{"prove", "--brief", "--latex"}, "[ a | -a ]\n\n( 1 * 1 )\n", "derivable\t[ a | -a ]\nderivable\t( 1 * 1 )\n",
       "\n\nThe proof of line 1 of the standard input is written to the file <proof1.tex>.\n\n"
       "\n\nThe proof of line 3 of the standard input is written to the file <proof2.tex>.\n\n", 0},
      {{"prove", "--answers", "--latex", "[ a | -a ]"}, "", "[ a | -a ]\n1\nn\n",
       "\n\nThe proof of argument 1 is written to the file <proof3.tex>.\n\n", 0},
      {{"prove", "--answers", "[ [ a | -a ] ]", "a -o a", "a -o"}, "", "[ -a  | a ]\n1\nn\n[ -a  | a ]\n1\nn\n",
       "as typed the dialogue cannot reach 1; its flat form is derivable: [ -a  | a ]\n"
       "syntax error at column 5: expected a formula: a -o\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    Testing::Outcome run = this->run(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
  }
}

}  // namespace

namespace {

// The prover's options, listed by --options and set from QUILLET_OPTIONS; a setting out of range is
// a usage error that names it.
TEST_F(Cli, TheProversOptionsAreListedAndSetFromTheEnvironment) {
  auto value_of = [](const std::string& table, const std::string& name) {
    std::size_t at = table.find("\n" + name + " ");
    if (at == std::string::npos) return std::string("missing");
    std::size_t start = table.find_first_not_of(' ', at + 1 + name.size());
    return table.substr(start, table.find(' ', start) - start);
  };
  std::string defaults = "\n" + run({"prove", "--options"}).out;
  EXPECT_EQ(value_of(defaults, "nets"), "1");
  EXPECT_EQ(value_of(defaults, "most_lanes"), "4");
  setenv("QUILLET_OPTIONS", "nets=0, most_lanes=1", 1);
  std::string tuned = "\n" + run({"prove", "--options"}).out;
  EXPECT_EQ(value_of(tuned, "nets"), "0");
  EXPECT_EQ(value_of(tuned, "most_lanes"), "1");
  Testing::Outcome proved = run({"prove", "--brief", "a -o a", "a * a -o a"});
  EXPECT_EQ(proved.out, "derivable\ta -o a\nnot derivable\ta * a -o a\n");
  setenv("QUILLET_OPTIONS", "nets=2", 1);
  Testing::Outcome bad = run({"prove", "a -o a"});
  unsetenv("QUILLET_OPTIONS");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("nets"), std::string::npos) << bad.err;
}

}  // namespace
