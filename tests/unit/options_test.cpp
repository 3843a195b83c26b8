#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/options.h"

namespace {

using Prove::Options;

// Settings as QUILLET_OPTIONS gives them: each either sets the row named, or fails with the error
// given.
TEST(Options, ParseSetsRowsWithinTheirRanges) {
  struct Case {
    std::string_view text;
    std::string_view row;      // read back when the text is accepted
    std::int64_t value;        // what it then holds
    std::string_view error;    // the error expected, empty when accepted
  };
  const Case cases[] = {
      {"", "memory", std::int64_t{256} << 20, ""},
      {"nets=0", "nets", 0, ""},
      {"first_allowance=2048, root_links_first=512", "root_links_first", 512, ""},
      {"first_allowance=2048, root_links_first=512", "first_allowance", 2048, ""},
      {"memory=0", "memory", 0, ""},
      {"nets=1,nets=0", "nets", 0, ""},
      {"no_such=1", "", 0, "unknown option 'no_such'"},
      {"nets=2", "", 0, "option nets: 2 is outside its range 0..1"},
      {"first_allowance=100", "", 0, "option first_allowance: 100 is outside its range 256..4096"},
      {"ran_out_weight=-1", "", 0, "option ran_out_weight: -1 is outside its range 0..64"},
      {"memory=1099511627777", "", 0, "option memory: 1099511627777 is outside its range 0..1099511627776"},
      {"fit_noise=abc", "", 0, "option fit_noise: 'abc' is not a whole number"},
      {"fit_noise=16x", "", 0, "option fit_noise: '16x' is not a whole number"},
      {"fit_noise=", "", 0, "option fit_noise: '' is not a whole number"},
      {"nets", "", 0, "expected name=value, not 'nets'"},
      {"=3", "", 0, "expected name=value, not '=3'"},
      {"nets=1,,nets=0", "", 0, "expected name=value, not ''"},
      {"nets=1,", "", 0, "expected name=value, not ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::optional<Options> options = Options::parse(c.text, error);
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(options.has_value(), c.error.empty());
    if (options) {
      EXPECT_EQ(options->get(c.row), c.value);
    }
  }
}

// Every row's default lies within its range, is the field's own, and each end of the range can be set.
TEST(Options, EveryRowsDefaultAndRangeHold) {
  const Options defaults;
  for (const Prove::Option_row& row : Prove::option_rows) {
    SCOPED_TRACE(row.name);
    EXPECT_LE(row.low, row.value);
    EXPECT_LE(row.value, row.high);
    EXPECT_EQ(defaults.get(row.name), row.value);
    for (std::int64_t end : {row.low, row.high}) {
      Options o;
      std::string error;
      EXPECT_TRUE(o.set(row.name, std::to_string(end), error)) << error;
      EXPECT_EQ(o.get(row.name), end);
    }
  }
}

}  // namespace
