#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/unit/svg_reading.h"
#include "types/structure.h"

namespace Testing {

// A net's picture read back from the document's own elements.

struct Box {
  double left, top, right, bottom;
};
struct Segment {
  double x1, y1, x2, y2;
};
struct Shape {  // one <path>: its segments (a curve as its control polygon and chord), its ends, its top
  std::vector<Segment> segments;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, top = 1e9;
};

struct Text {
  Glyphs glyph;
  int baseline;
  Box box;
};

// Any advance of the common fonts: 0.62 em a character, 0.85 em for ⊥, ⊗ and ⅋ from a fallback
// font; from a negation's bar or a capital down to the descenders.
inline Box box_of(const Glyphs& g, int baseline) {
  double characters = static_cast<double>(std::count_if(g.text.begin(), g.text.end(), [](char c) { return (c & 0xc0) != 0x80; }));
  bool ascii = std::all_of(g.text.begin(), g.text.end(), [](char c) { return (c & 0x80) == 0; });
  double half = characters * (ascii ? 0.62 : 0.85) * 16 / 2;
  return {g.x - half, baseline - (g.italic ? 15.0 : 12.0), g.x + half, baseline + 5.0};
}

inline Shape shape_of(const std::string& d) {
  Shape shape;
  double x = 0, y = 0;
  auto to = [&](double nx, double ny, bool draw) {
    if (draw) shape.segments.push_back({x, y, nx, ny});
    x = nx, y = ny;
    shape.top = std::min(shape.top, y);
  };
  bool first = true;
  const std::regex command(R"re(([MLHVQh])([-\d ]+))re");
  for (auto it = std::sregex_iterator(d.begin(), d.end(), command); it != std::sregex_iterator(); ++it) {
    std::vector<double> n;
    std::istringstream numbers((*it)[2]);
    for (double v; numbers >> v;) n.push_back(v);
    char c = std::string((*it)[1])[0];
    double x0 = x, y0 = y;
    if (c == 'M') to(n.at(0), n.at(1), false);
    if (c == 'L') to(n.at(0), n.at(1), true);
    if (c == 'H') to(n.at(0), y, true);
    if (c == 'h') to(x + n.at(0), y, true);
    if (c == 'V') to(x, n.at(0), true);
    if (c == 'Q') {
      to(n.at(0), n.at(1), true);
      to(n.at(2), n.at(3), true);
      shape.segments.push_back({x0, y0, x, y});
    }
    if (first) shape.x1 = x, shape.y1 = y;
    first = false;
  }
  shape.x2 = x, shape.y2 = y;
  return shape;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<Text> texts;
  std::map<std::string, std::vector<Shape>> groups;  // trees, bars, links, ones, jumps
};

inline Picture read_picture(const std::string& svg) {
  Picture p;
  std::tie(p.width, p.height) = Testing::svg_size(svg);
  for (const auto& [baseline, glyphs] : Testing::svg_rows(svg))
    for (const Glyphs& g : glyphs) p.texts.push_back({g, baseline, box_of(g, baseline)});
  // Groups and paths found by plain search: a regex over a big group recurses past the stack.
  const std::string open = "<g class=\"", path = "<path d=\"";
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at)) {
    std::size_t name_end = svg.find('"', at + open.size()), end = svg.find("</g>", name_end);
    std::string name = svg.substr(at + open.size(), name_end - at - open.size());
    std::vector<Shape>& shapes = p.groups[name];
    for (std::size_t d = svg.find(path, name_end); d < end; d = svg.find(path, d)) {
      d += path.size();
      shapes.push_back(shape_of(svg.substr(d, svg.find('"', d) - d)));
    }
    at = end;
  }
  return p;
}

inline bool crosses(const Segment& s, const Box& b) {  // Liang–Barsky: some point of s in the closed box
  double t0 = 0, t1 = 1, dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double p[] = {-dx, dx, -dy, dy}, q[] = {s.x1 - b.left, b.right - s.x1, s.y1 - b.top, b.bottom - s.y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else if (p[i] < 0) {
      t0 = std::max(t0, q[i] / p[i]);
    } else {
      t1 = std::min(t1, q[i] / p[i]);
    }
  }
  return t0 <= t1;
}

inline bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The text of a drawn leaf, as the console writes it.
inline std::string console_of(const Picture& p, const Text& t) {
  bool barred = std::any_of(p.groups.at("bars").begin(), p.groups.at("bars").end(), [&](const Shape& s) {
    return std::any_of(s.segments.begin(), s.segments.end(), [&](const Segment& b) {
      return b.y1 < t.baseline && b.y1 > t.baseline - 20 && b.x1 <= t.glyph.x && t.glyph.x <= b.x2;
    });
  });
  std::string name = t.glyph.text == "⊥" ? "bot" : t.glyph.text;
  return (barred ? "-" : "") + name;
}

// The trees read back from the edges (a child's bottom to its parent's top) and written as the
// console writes them; the conclusions are the texts with an edge of their own down to the bottom.
inline std::string trees_read(const Picture& p, const Types::Structure& s) {
  std::map<std::size_t, std::vector<std::size_t>> children;
  std::vector<std::size_t> roots;
  auto near = [&](double x, double y, bool above) {  // the text whose bottom (top) is just above (below)
    for (std::size_t i = 0; i < p.texts.size(); ++i) {
      const Box& b = p.texts[i].box;
      double dy = above ? y - b.bottom : b.top - y;
      if (dy > 0 && dy < 4 && std::abs(x - p.texts[i].glyph.x) <= (b.right - b.left) / 2) return i;
    }
    return p.texts.size();
  };
  for (const Shape& edge : p.groups.at("trees")) {
    std::size_t child = near(edge.x1, edge.y1, true), parent = near(edge.x2, edge.y2, false);
    EXPECT_LT(child, p.texts.size()) << "an edge from no text";
    if (parent == p.texts.size()) {
      for (const Text& t : p.texts) EXPECT_GT(edge.y2, t.box.bottom) << "a conclusion's edge ends above a text";
      EXPECT_EQ(edge.y2, p.groups.at("trees").back().y2) << "the conclusions' edges end apart";
      roots.push_back(child);
    } else {
      children[parent].push_back(child);
    }
  }
  auto by_x = [&](std::size_t a, std::size_t b) { return p.texts[a].glyph.x < p.texts[b].glyph.x; };
  auto written = [&](auto& self, std::size_t t) -> std::string {
    const std::string& label = p.texts[t].glyph.text;
    if (label != "⊗" && label != "⅋") return console_of(p, p.texts[t]);
    std::vector<std::size_t>& list = children[t];
    std::sort(list.begin(), list.end(), by_x);
    std::string out = label == "⊗" ? "(" : "[";
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? label == "⊗" ? " * " : " | " : " ") + self(self, list[i]);
    return out + (label == "⊗" ? " )" : " ]");
  };
  std::sort(roots.begin(), roots.end(), by_x);
  if (s.kind() != Types::Kind::Par) return roots.size() == 1 ? written(written, roots[0]) : "not one conclusion";
  std::string out = "[";
  for (std::size_t i = 0; i < roots.size(); ++i) out += (i ? " | " : " ") + written(written, roots[i]);
  return out + " ]";
}

}  // namespace Testing
