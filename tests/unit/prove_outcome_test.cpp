#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/prove_json.h"
#include "app/prove_outcome.h"

namespace {

// The verdict as soon as it is known: a search that found the structure derivable but ran out while
// building its moves gives `derivable`, says why the derivation is missing, and gives no derivation
// or answers; an unknown one names its limit, unless the verdict alone was derivable before (the
// page's second search, for the derivation): then only the derivation is missing.
TEST(Prove_outcome, TheVerdictComesWithoutTheDerivationThatWasNotBuilt) {
  struct Case {
    Prove::Verdict verdict;
    Prove::Limit limit;
    const char* word;
    const char* reason;
    bool built;
    bool found_derivable = false;
  };
  const Case cases[] = {
      {Prove::Verdict::Derivable, Prove::Limit::Time, "derivable", "its derivation was not built: the time limit of 10 s ran out", false},
      {Prove::Verdict::Derivable, Prove::Limit::Memory, "derivable", "its derivation was not built: the memory bound of 2048 MB was reached", false},
      {Prove::Verdict::Unknown, Prove::Limit::Time, "unknown", "the time limit of 10 s ran out", false},
      {Prove::Verdict::Derivable, Prove::Limit::None, "derivable", nullptr, true},
      {Prove::Verdict::Unknown, Prove::Limit::Time, "derivable", "its derivation was not built: the time limit of 10 s ran out", false, true},
      {Prove::Verdict::Unknown, Prove::Limit::Memory, "derivable", "its derivation was not built: the memory bound of 2048 MB was reached", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + std::string(" ") + (c.reason ? c.reason : ""));
    Prove::Searcher searcher = [&](const Prove::Structure& s, const Prove::Search_request&) {
      Prove::Search_result r{c.verdict, {}, c.limit};
      if (c.limit == Prove::Limit::None) r.moves.push_back({1, 1, 1, Types::one()});  // ai on [ -a | a ]
      (void)s;
      return r;
    };
    Prove::Decide_options options{.want = Prove::Want::Numbered_moves, .found_derivable = c.found_derivable};
    Prove::Prove_outcome o = Prove::decide_line("[ -a | a ]", options, searcher);
    EXPECT_EQ(Prove::verdict_word(o), c.word);
    EXPECT_EQ(Prove::derivation_built(o), c.built);
    nlohmann::json line = nlohmann::json::parse(Prove::json_line(o));
    EXPECT_EQ(line["reason"], c.reason ? nlohmann::json(c.reason) : nlohmann::json(nullptr));
    EXPECT_EQ(line.contains("derivation"), c.built);
    EXPECT_EQ(line.contains("answers"), c.built);
  }
}

}  // namespace
