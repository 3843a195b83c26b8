#include <gtest/gtest.h>

#include <sstream>

#include "app/large_stack.h"
#include "dialogue/dialogue.h"
#include "parser/parser.h"

namespace {

// The dialogue's output for the given input, run in-process.
std::string dialogue(const std::string& input, const Prove::Menu& menu = Prove::menu) {
  std::istringstream in{input};
  std::ostringstream out;
  int status = -1;
  Prove::run_with_large_stack([&] { status = Prove::run_dialogue(in, out, "/nonexistent-folder", Parser::max_nesting, menu); });
  EXPECT_EQ(status, 0);
  return out.str();
}

TEST(Dialogue, TooDeepALineGetsItsMessageAndTheDialogueGoesOn) {
  std::string out = dialogue(std::string(Parser::max_nesting + 1, '(') + "a\n[ -a | a ]\n1\nn\nquit\n");
  EXPECT_NE(out.find("The structure is nested more than 2000000 levels deep.\nSyntax error.\n"), std::string::npos);
  EXPECT_NE(out.find("\nDone.\n\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 6), "\nBye.\n");
}

TEST(Dialogue, AnInternalErrorIsReportedAndTheDialogueStartsAgain) {
  Prove::Menu broken = Prove::menu;
  broken[3].rule = nullptr;  // an entry that is neither a rule, quit nor backtrack: internal error 12
  std::string out = dialogue("[ a | bot ]\n3\n\nquit\n", broken);
  EXPECT_NE(out.find("5) backtrack\nError 12\nPlease send an email with the input structure.\n"
                     "Press enter to continue.\nSyntax error.\nPlease see the example for the correct syntax.\n\n"
                     "Quillet - "),
            std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 6), "\nBye.\n");
}

TEST(Dialogue, EndOfInputAtEveryPromptEndsQuietly) {
  const std::string banner_end = "Example: [ a | b | 1 | ( -a * -b * bot ) ]\n\n";
  struct Case {
    std::string input, ending;
  };
  const Case cases[] = {
      {"", banner_end},
      {"[ -a | b ]\n", "5) backtrack\n"},
      {"[ -a | -b | a | b ]\n1\n", "Which instance do you want to apply? "},
      {"[ -a | a ]\n1\n", "Do you want to export the proof to latex? "},
      {"[ -a | a ]\n1\nmaybe\n", "Do you want to export the proof to latex? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string out = dialogue(c.input);
    ASSERT_GE(out.size(), c.ending.size());
    EXPECT_EQ(out.substr(out.size() - c.ending.size()), c.ending);
  }
}

// The terminal keeps in its history the lines that the dialogue reports as structures: only those read
// at the structure prompt, not quit, not a line that fails to parse, not an answer to another prompt.
TEST(Dialogue, OnlyStructuresAtTheStructurePromptAreReported) {
  struct Case {
    std::string input;
    int structures;
  };
  const Case cases[] = {
      {"[ a | -a ]\n1\nnope\nn\n", 1},
      {"\n[ b\n-b\n 2 \n0\n", 1},
      {"  quit \n", 0},
      {"[ a | -a | bot ]\n3\n1\nn\n1\n5\n0\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in{c.input};
    std::ostringstream out;
    int reported = 0;
    Prove::run_with_large_stack([&] {
      Prove::run_dialogue(in, out, "/nonexistent-folder", Parser::max_nesting, Prove::menu, [&] { ++reported; });
    });
    EXPECT_EQ(reported, c.structures);
  }
}

}  // namespace
