#include <gtest/gtest.h>

#include <map>
#include <random>

#include "rules/canonical.h"
#include "rules/choices.h"
#include "rules/menu.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Choice;
using Prove::Instance;
using Prove::Rule;
using Prove::Structure;

// What the listing offers when every instance is previewed: drop earlier equal results, sort.
std::vector<Choice> every_preview(const Rule& rule, const Structure& s) {
  Prove::Choice_set set;
  for (const Instance& instance : Prove::instances(rule, s)) set.add(instance, Prove::apply(rule, instance, s));
  return std::move(set).offer();
}

// Random structures over a few names, as typed (only sorted) and as a rule leaves them: the
// listing that previews one instance of each key is the listing that previews them all, instance
// for instance and byte for byte, with or without holding its results, and instances with equal
// keys give equal results.
TEST(OfferedChoices, OnePreviewForEachKeyListsWhatEveryPreviewLists) {
  std::mt19937 random(23);
  for (int round = 0; round < 1000; ++round) {
    Structure typed = Prove::sort_structure(Testing::random_structure(random, 4, std::size_t{8} << (round % 3)));
    for (const Structure& s : {typed, Prove::normalise(typed, true)}) {
      SCOPED_TRACE(Types::to_console(s));
      for (int number = 1; number <= 4; ++number) {
        const Rule& rule = *Prove::menu[number].rule;
        SCOPED_TRACE(rule.label);
        std::vector<Choice> grouped = Prove::offered_choices(rule, s), plain = every_preview(rule, s);
        std::vector<Instance> bare = Prove::offered_instances(rule, s);  // the results let go as made
        ASSERT_EQ(grouped.size(), plain.size());
        ASSERT_EQ(bare.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
          EXPECT_EQ(grouped[i].instance, plain[i].instance);
          EXPECT_EQ(bare[i], plain[i].instance);
          EXPECT_EQ(Types::to_console(grouped[i].result), Types::to_console(plain[i].result));
        }
        if (!rule.key) continue;
        std::map<std::string, std::string> result_of_key;
        for (const Instance& instance : Prove::instances(rule, s)) {
          const Prove::Result_key key = rule.key(instance);
          std::string name = Types::to_console(key.first) + "/" + Types::to_console(key.second);
          for (std::int64_t p : key.list) name += "/" + std::to_string(p);
          std::string result = Types::to_console(Prove::apply(rule, instance, s));
          auto [at, fresh] = result_of_key.try_emplace(name, result);
          EXPECT_EQ(at->second, result);
        }
      }
    }
  }
}

// The listing calls its caller back before it weighs or previews each instance, and a throw from
// there ends it: a caller with a time limit is never held up by one long listing.
TEST(OfferedChoices, CallsBackBeforeEachInstance) {
  Structure s = Testing::parse("[ a | b | c | bot | ( -a * -b ) | ( -c * 1 ) | -a | a ]");
  for (int number = 1; number <= 4; ++number) {
    const Rule& rule = *Prove::menu[number].rule;
    SCOPED_TRACE(rule.label);
    std::size_t calls = 0;
    std::vector<Choice> listed = Prove::offered_choices(rule, s, [&] { ++calls; });
    EXPECT_GE(calls, Prove::instances(rule, s).size());
    EXPECT_EQ(listed, Prove::offered_choices(rule, s));
    if (calls == 0) continue;
    struct Stop {};
    std::size_t before_stop = 0;
    EXPECT_THROW(Prove::offered_choices(rule, s, [&] { if (++before_stop == 1) throw Stop{}; }), Stop);
    EXPECT_EQ(before_stop, 1U);
  }
}

}  // namespace
