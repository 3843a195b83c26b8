#include <gtest/gtest.h>

#include <sstream>

#include "app/large_stack.h"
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

}  // namespace
