#include <gtest/gtest.h>

#include <sstream>

#include "app/large_stack.h"
#include "dialogue/dialogue.h"
#include "parser/parser.h"
#include "rules/canonical.h"
#include "rules/rules.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Structure;

// "[ ( [ ( ... a ... ) ] ) ]" with `depth` brackets, alternating kinds or all pars.
std::string nested(std::size_t depth, bool alternate) {
  std::string line;
  for (std::size_t i = 0; i < depth; ++i) line += (!alternate || i % 2 == 0) ? "[ " : "( ";
  line += "a ";
  for (std::size_t i = depth; i-- > 0;) line += (!alternate || i % 2 == 0) ? "] " : ") ";
  return line;
}

TEST(Depth, DeepLinesParseSortPrintAndRewrite) {
  for (bool alternate : {false, true}) {
    Prove::run_with_large_stack([&] {
      const std::size_t depth = 1000000;
      Structure s = Testing::parse(nested(depth, alternate));
      EXPECT_EQ(s.size(), depth + 1);
      Structure sorted = Prove::sort_structure(s);
      EXPECT_TRUE(sorted.same_node(s));
      EXPECT_EQ(Types::to_console(s).size(), 4 * depth + 2);
      Structure flat = Prove::normalise(s, true);  // the brackets give way or are spliced
      EXPECT_LE(flat.size(), 3u);
      for (const Prove::Rule* rule : {&Prove::ai_rule, &Prove::dlis_rule, &Prove::u1_rule, &Prove::u2_rule})
        EXPECT_TRUE(Prove::instances(*rule, s).empty());
      EXPECT_TRUE(structural_equal(s, Testing::parse(nested(depth, alternate))));
    });
  }
}

TEST(Depth, AMillionAtomsInOneList) {
  Prove::run_with_large_stack([] {
    std::string line = "[ ";
    const int n = 1000000;
    for (int i = 0; i < n; ++i) {
      line += i ? " | x" : "x";
      line += std::to_string((i * 7919LL) % n);
    }
    line += " ]";
    Structure sorted = Prove::sort_structure(Testing::parse(line));
    ASSERT_EQ(sorted.elements().size(), static_cast<std::size_t>(n));
    for (int i = 1; i < n; ++i) ASSERT_LE(structural_compare(sorted.elements()[i - 1], sorted.elements()[i]), 0);
    // Partners are looked up, not searched pair by pair: one instance among a million atoms.
    std::vector<Structure> list = sorted.elements();
    list.push_back(Structure::neg_atom("x5"));
    EXPECT_EQ(Prove::instances(Prove::ai_rule, Structure::par(list)).size(), 1u);
  });
}

// Without the large stack (none asked for, or a smaller one), the depth limit follows the stack the
// dialogue got: a line past it gets the too-deep message, and one at it is walked without a crash.
TEST(Depth, TheLimitFollowsTheStackObtained) {
  for (std::size_t asked : {std::size_t{0}, std::size_t{64} << 20}) {
    SCOPED_TRACE(asked);
    std::size_t limit = 0;
    std::ostringstream out;
    Prove::run_with_large_stack(
        [&](std::size_t max_depth) {
          limit = max_depth;
          std::istringstream in{std::string(max_depth + 1, '(') + "a\n" + nested(max_depth, true) + "\n3\n0\n"};
          Prove::run_dialogue(in, out, "/nonexistent-folder", max_depth);
        },
        asked);
    EXPECT_GT(limit, 100u);
    EXPECT_LT(limit, Parser::max_nesting);
    EXPECT_NE(out.str().find("The structure is nested more than " + std::to_string(limit) + " levels deep.\nSyntax error.\n"),
              std::string::npos);
    EXPECT_NE(out.str().find("There are no instances of this rule.\n\n[ ( [ ( "), std::string::npos);
    EXPECT_EQ(out.str().substr(out.str().size() - 5), "Bye.\n");
  }
}

// A chain of pars and times, each level holding an atom beside its times, whose only dlis instance
// is at the bottom: found without gathering the atoms below each level again at every level.
TEST(Depth, DlisOnAChainOfAHundredThousandLevels) {
  Prove::run_with_large_stack([] {
    const int levels = 100000;
    std::string line;
    for (int k = 0; k < levels; ++k) line += "[ a" + std::to_string(k) + " | ( b" + std::to_string(k) + " * ";
    line += "[ c | ( -c * d ) ]";
    for (int k = 0; k < levels; ++k) line += " ) ]";
    std::vector<Prove::Instance> found = Prove::instances(Prove::dlis_rule, Testing::parse(line));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first.path.size(), 2u * levels + 1);
    EXPECT_EQ(Testing::shown(found[0].second.structure), "-c");
  });
}

}  // namespace
