// Formulas of linear logic through the binary: the facts every course starts from, JSON for tools,
// and the dialogue started with --formulas.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <filesystem>
#include <sstream>

#include "tests/golden/cli_fixture.h"

namespace {

using Testing::Cli;

struct Fact {
  std::string name, formula, verdict;
};

// The README's table of facts: "| fact | `formula`, `formula` | verdict |", a | in a cell written \|.
std::vector<Fact> facts_of_the_readme() {
  std::istringstream readme(Testing::slurp(std::filesystem::path(GOLDEN_DIR) / "../../README.md"));
  std::vector<Fact> facts;
  bool in_table = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("### Facts to start from", 0) == 0) in_table = true;
    else if (line.rfind("#", 0) == 0) in_table = false;
    if (!in_table || line.rfind("| ", 0) != 0 || line.find('`') == std::string::npos) continue;
    std::string name = line.substr(2, line.find(" | ") - 2);
    std::string verdict = line.substr(line.rfind(" | ") + 3);
    verdict.erase(verdict.find_last_not_of(" |") + 1);
    for (std::size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open + 1)) {
      std::size_t close = line.find('`', open + 1);
      std::string formula = line.substr(open + 1, close - open - 1);
      for (std::size_t at; (at = formula.find("\\|")) != std::string::npos;) formula.erase(at, 1);
      facts.push_back({name, formula, verdict});
      open = close;
    }
  }
  return facts;
}

// Identity, currying, distributivity and the rest: the verdicts the README's table gives.
TEST_F(Cli, TheReferenceTableOfFacts) {
  const std::vector<Fact> facts = facts_of_the_readme();
  ASSERT_GE(facts.size(), 15u) << "the README's table of facts was not found";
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
