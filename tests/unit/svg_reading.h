#pragma once

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

struct Glyphs {  // one token drawn: its centre, its text, whether it is italic
  int x;
  std::string text;
  bool italic;
};

// The size a drawing declares.
inline std::pair<int, int> svg_size(const std::string& svg) {
  std::smatch m;
  if (!std::regex_search(svg, m, std::regex(R"re(<svg [^>]*width="(\d+)" height="(\d+)")re"))) return {0, 0};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// The tokens of a drawing's <text> rows, by baseline, left to right.
inline std::map<int, std::vector<Glyphs>> svg_rows(const std::string& svg) {
  std::map<int, std::vector<Glyphs>> rows;
  const std::regex text(R"re(<text y="(\d+)"( font-style="italic")?>(.*)</text>)re"), span(R"re(<tspan x="(\d+)">([^<]*)</tspan>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
    std::string spans = (*it)[3];
    for (auto s = std::sregex_iterator(spans.begin(), spans.end(), span); s != std::sregex_iterator(); ++s)
      rows[std::stoi((*it)[1])].push_back({std::stoi((*s)[1]), (*s)[2], (*it)[2].matched});
  }
  for (auto& [y, glyphs] : rows)
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyphs& a, const Glyphs& b) { return a.x < b.x; });
  return rows;
}

}  // namespace Testing
