#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "dialogue/svg.h"
#include "rules/history.h"
#include "tests/unit/helpers.h"
#include "tests/unit/svg_reading.h"

namespace {

using Prove::Step;
using Prove::Structure;
using Testing::parse;

using Testing::Glyphs;

// What a drawing holds, read back from the document's own elements.
struct Drawing {
  int width = 0, height = 0;
  std::map<int, std::vector<Glyphs>> rows;              // by baseline, left to right
  std::vector<std::pair<int, std::string>> labels;      // the rule names: x of their start, text
  std::vector<int> label_baselines;
  struct Segment { int x1, x2, y; };
  std::vector<Segment> rules, bars;
};

int number(const std::string& text) { return std::stoi(text); }

Drawing read_drawing(const std::string& svg) {
  Drawing d;
  std::tie(d.width, d.height) = Testing::svg_size(svg);
  EXPECT_GT(d.width, 0);
  d.rows = Testing::svg_rows(svg);
  const std::regex label(R"re(<text x="(\d+)" y="(\d+)">([^<]*)</text>)re"), line(R"re(<line x1="(\d+)" y1="(\d+)" x2="(\d+)" y2="(\d+)"/>)re");
  const std::regex path(R"re(<path d="([^"]*)"/>)re"), bar(R"re(M(\d+) (\d+)h(\d+))re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it) {
    d.labels.push_back({number((*it)[1]), (*it)[3]});
    d.label_baselines.push_back(number((*it)[2]));
  }
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ((*it)[2], (*it)[4]);  // horizontal
    d.rules.push_back({number((*it)[1]), number((*it)[3]), number((*it)[2])});
  }
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it) {
    std::string bars = (*it)[1];
    for (auto b = std::sregex_iterator(bars.begin(), bars.end(), bar); b != std::sregex_iterator(); ++b)
      d.bars.push_back({number((*b)[1]), number((*b)[1]) + number((*b)[3]), number((*b)[2])});
  }
  return d;
}

// A row as read: "/a/" an italic token, "-" before a token with a bar over it, the rest as written.
std::string reading(const Drawing& d, int baseline) {
  std::string out;
  for (const Glyphs& g : d.rows.at(baseline)) {
    bool barred = std::any_of(d.bars.begin(), d.bars.end(), [&](const Drawing::Segment& b) {
      return b.y < baseline && b.y > baseline - 20 && b.x1 <= g.x && g.x <= b.x2;
    });
    if (!out.empty()) out += ' ';
    out += (barred ? "-" : "") + (g.italic ? "/" + g.text + "/" : g.text);
  }
  return out;
}

std::vector<Step> proof_of(const std::vector<std::pair<std::string, Structure>>& steps) {
  std::vector<Step> oldest_first;
  for (const auto& [label, s] : steps) oldest_first.push_back({label, s});
  return oldest_first;
}

TEST(Svg, StructuresReadAsTheConsoleWritesThem) {
  struct Case {
    Structure s;
    std::string_view expected;
  };
  const Case cases[] = {
      {parse("[ -a | a ]"), "[ -/a/ | /a/ ]"},
      {parse("( b * [ -a | a ] )"), "( /b/ * [ -/a/ | /a/ ] )"},
      {parse("[ 1 | bot | ( -a * -b * bot ) ]"), "[ 1 | ⊥ | ( -/a/ * -/b/ * ⊥ ) ]"},
      {parse("1"), "1"},
      {parse("-bot"), "-/bot/"},  // an atom, not the unit: a name under a bar, as the console shows -bot
      {parse("[ -foo_bar | x~ | -Z9 ]"), "[ -/foo_bar/ | /x~/ | -/Z9/ ]"},
      {parse("[ a ]"), "[ /a/ ]"},
      {Structure::par({}), "[ ]"},
      {Structure::times({}), "( )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    Drawing d = read_drawing(Prove::svg_document(proof_of({{"", c.s}})));
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(reading(d, d.rows.begin()->first), c.expected);
  }
}

TEST(Svg, ConclusionAtTheBottomEachRuleNamedBetween) {
  std::vector<Step> steps = proof_of({{"", parse("[ -a | a | bot ]")}, {"u1", parse("[ -a | a ]")}, {"ai", parse("1")}});
  Drawing d = read_drawing(Prove::svg_document(steps));
  std::vector<std::string> rows;
  for (const auto& [y, glyphs] : d.rows) rows.push_back(reading(d, y));
  EXPECT_EQ(rows, (std::vector<std::string>{"1", "[ -/a/ | /a/ ]", "[ -/a/ | /a/ | ⊥ ]"}));
  ASSERT_EQ(d.labels.size(), 2u);
  EXPECT_EQ(d.labels[0].second, "ai");  // between 1 and [ -a | a ], the upper rule
  EXPECT_EQ(d.labels[1].second, "u1");
  EXPECT_LT(d.label_baselines[0], d.label_baselines[1]);
}

// Whatever the font does within the range of the common monospace fonts (an advance of 0.55 to 0.62
// em; ⊥ up to 0.85 em where a fallback font draws it), no two tokens of a row touch, nothing crosses a
// rule line, every bar lies over its name, and all of it is inside the picture.
TEST(Svg, NothingOverlapsAndAllIsInside) {
  std::mt19937 random(7);
  std::vector<std::vector<Step>> proofs = {
      proof_of({{"", parse("[ -foo_bar | foo_bar | bot ]")}, {"u1", parse("[ -foo_bar | foo_bar ]")}, {"ai", parse("1")}}),
      proof_of({{"", parse("[ ( Wx~ * [ -Wx~ | -gj | gj ] ) | -bot | bot ]")}, {"dlis", parse("[ 1 | ( Wide_name ) ]")}}),
      proof_of({{"", parse("1")}}),
  };
  for (int i = 0; i < 30; ++i) {
    std::vector<Step> steps;
    for (int k = 0, n = 1 + static_cast<int>(random() % 6); k < n; ++k)
      steps.push_back({k == 0 ? "" : std::vector<std::string>{"ai", "dlis", "u1", "u2"}[random() % 4],
                       Testing::random_structure(random, 4, 6)});
    proofs.push_back(steps);
  }
  const double em = 16, widest = 0.62 * em, unit = 0.85 * em;
  for (const std::vector<Step>& steps : proofs) {
    SCOPED_TRACE(Testing::shown(steps.front().structure));
    Drawing d = read_drawing(Prove::svg_document(steps));
    ASSERT_EQ(d.rows.size(), steps.size());
    ASSERT_EQ(d.rules.size(), steps.size() - 1);
    std::vector<int> baselines;
    for (const auto& [y, glyphs] : d.rows) {
      baselines.push_back(y);
      EXPECT_GE(y - em, 0);
      EXPECT_LE(y + 5, d.height);
      double right_end = -1;
      for (const Glyphs& g : glyphs) {
        double half = (g.text == "⊥" ? unit : widest * static_cast<double>(g.text.size())) / 2;
        EXPECT_GT(g.x - half, right_end + 1) << g.text;
        right_end = g.x + half;
        EXPECT_LE(right_end, d.width);
      }
    }
    for (std::size_t r = 0; r + 1 < baselines.size(); ++r) {
      const Drawing::Segment& rule = d.rules[r];
      EXPECT_GT(rule.y, baselines[r] + 5);   // below the descenders above it
      EXPECT_LT(rule.y, baselines[r + 1] - 15);  // above the bars and capitals below it
      for (int y : {baselines[r], baselines[r + 1]})
        for (const Glyphs& g : d.rows[y]) {
          EXPECT_LE(rule.x1, g.x);
          EXPECT_GE(rule.x2, g.x);
        }
      EXPECT_GT(d.labels[r].first, rule.x2);
      EXPECT_LE(d.labels[r].first + widest * static_cast<double>(d.labels[r].second.size()), d.width);
      EXPECT_EQ(d.labels[r].second, steps[steps.size() - 1 - r].label);
    }
    for (const Drawing::Segment& bar : d.bars) {
      auto row = std::find_if(baselines.begin(), baselines.end(), [&](int y) { return bar.y < y && bar.y > y - em; });
      ASSERT_NE(row, baselines.end());
      auto under = std::find_if(d.rows[*row].begin(), d.rows[*row].end(),
                                [&](const Glyphs& g) { return bar.x1 < g.x && g.x < bar.x2; });
      ASSERT_NE(under, d.rows[*row].end());
      EXPECT_TRUE(under->italic);
      double half = widest * static_cast<double>(under->text.size()) / 2;
      EXPECT_LE(bar.x1, under->x - half + 2);  // the bar spans the whole name
      EXPECT_GE(bar.x2, under->x + half - 2);
    }
  }
}

}  // namespace
