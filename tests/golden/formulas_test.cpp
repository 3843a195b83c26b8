// Formulas of linear logic through the binary: the facts every course starts from, JSON for tools,
// and the dialogue started with --formulas.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/golden/cli_fixture.h"

namespace {

using Testing::Cli;

struct Fact {
  std::string name, formula, verdict;
};

// The reference table of the README and the man page.
const std::vector<Fact> facts = {
    {"identity", "(a * b) -o (a * b)", "derivable"},
    {"contraposition", "(a -o b) -o (b^ -o a^)", "derivable"},
    {"currying", "((a * b) -o c) -o (a -o b -o c)", "derivable"},
    {"uncurrying", "(a -o b -o c) -o ((a * b) -o c)", "derivable"},
    {"associativity of tensor", "a * (b * c) -o (a * b) * c", "derivable"},
    {"associativity of par", "a | (b | c) -o (a | b) | c", "derivable"},
    {"commutativity of tensor", "a ⊗ b ⊸ b ⊗ a", "derivable"},
    {"commutativity of par", "a ⅋ b ⊸ b ⅋ a", "derivable"},
    {"linear distributivity", "a * (b | c) -o (a * b) | c", "derivable"},
    {"unit of tensor", "a * 1 -o a", "derivable"},
    {"unit of tensor, back", "a -o a * 1", "derivable"},
    {"unit of par", "a | bot -o a", "derivable"},
    {"unit of par, back", "a -o a ⅋ ⊥", "derivable"},
    {"modus ponens", "a, a -o b |- b", "derivable"},
    {"excluded middle", "|- a, a^", "derivable"},
    {"no contraction", "a -o a * a", "not derivable"},
    {"no weakening", "a * a -o a", "not derivable"},
    {"no mix", "a * b -o a | b", "not derivable"},
    {"distributivity the other way", "(a * b) | c -o a * (b | c)", "not derivable"},
};

TEST_F(Cli, TheReferenceTableOfFacts) {
  std::string lines;
  for (const Fact& f : facts) lines += f.formula + "\n";
  Testing::Outcome outcome = run({"prove", "--brief"}, lines);
  std::istringstream out(outcome.out);
  std::string line;
  for (const Fact& f : facts) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, f.verdict + "\t" + f.formula);
  }
  EXPECT_EQ(outcome.status, 1);
}

// Every line is one JSON object; the answers of a derivable one replay in the dialogue.
TEST_F(Cli, JsonLinesParseAndTheirAnswersReplay) {
  Testing::Outcome outcome = run({"prove", "--json", "--", "[ [ -a | -b ] | ( a * b ) ]", "a, b |- a * b", "a -o a * a",
                                  "[ a * b ]", "[ a | -a ]"});
  EXPECT_EQ(outcome.status, 2);
  std::istringstream out(outcome.out);
  std::vector<nlohmann::json> objects;
  for (std::string line; std::getline(out, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[0]["verdict"], "derivable");
  EXPECT_EQ(objects[0]["structure"], "[ -a  | -b  | ( a  * b ) ]");
  EXPECT_EQ(objects[0]["note"], "as typed the dialogue cannot reach 1; its flat form is derivable: [ -a  | -b  | ( a  * b ) ]");
  EXPECT_EQ(objects[1]["notation"], "formula");
  EXPECT_EQ(objects[1]["derivation"][0]["structure"], "[ -a  | -b  | ( a  * b ) ]");
  EXPECT_EQ(objects[1]["derivation"].back()["structure"], "1");
  EXPECT_EQ(objects[2]["verdict"], "not derivable");
  EXPECT_EQ(objects[2]["reason"], "atom a occurs 2 times, -a 1 time");
  EXPECT_FALSE(objects[2].contains("answers"));
  EXPECT_EQ(objects[3]["verdict"], "syntax error");
  EXPECT_EQ(objects[3]["column"], 5);
  EXPECT_EQ(objects[3]["expected"], "'|' or ']'");
  EXPECT_EQ(objects[4]["note"], nullptr);
  for (const nlohmann::json& o : objects) {
    EXPECT_TRUE(o["seconds"].is_number());
    if (!o.contains("answers")) continue;
    SCOPED_TRACE(o["input"].get<std::string>());
    std::string typed;
    for (const auto& answer : o["answers"]) typed += answer.get<std::string>() + "\n";
    Testing::Outcome replay = run({}, typed);
    EXPECT_NE(replay.out.find("\nDone.\n"), std::string::npos);
    // Each structure the derivation reaches is shown by the replay, in the same order.
    std::size_t at = 0;
    for (const auto& step : o["derivation"]) {
      if (step["rule"].is_null()) continue;  // the structure typed
      at = replay.out.find(step["structure"].get<std::string>() + " \n", at);
      EXPECT_NE(at, std::string::npos) << step["structure"];
    }
  }
}

TEST_F(Cli, TheDialogueReadsFormulasWhenAsked) {
  Testing::Outcome outcome = run({"--formulas"}, "a -o\n[ a | a\na -o a\n1\nn\nquit\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("Example: [ a | b | 1 | ( -a * -b * bot ) ]\nFormulas too: (a * b) -o (b * a)\n\n"),
            std::string::npos);
  EXPECT_NE(outcome.out.find("At column 5: expected a formula.\nSyntax error.\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("At column 8: expected '|' or ']'.\nSyntax error.\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("\n[ -a  | a ] \n\nWhich rule do you want to apply?\n"), std::string::npos);
  EXPECT_NE(outcome.out.find("\nDone.\n"), std::string::npos);
  // Without the option a formula is a syntax error, and nothing more is said.
  Testing::Outcome plain = run({}, "a -o a\nquit\n");
  EXPECT_NE(plain.out.find("\n\nSyntax error.\nPlease see the example"), std::string::npos);
  EXPECT_EQ(plain.out.find("Formulas too"), std::string::npos);
}

}  // namespace
