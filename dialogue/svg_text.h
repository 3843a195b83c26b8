#pragma once

#include <string>
#include <string_view>

#include "types/structure.h"

namespace Prove::Drawing {

using Types::Structure;

// Sizes in pixels, shared by every picture. Each character gets a cell wider than the advance of the
// common monospace fonts (0.6 em, 9.6 px; Consolas 0.55 em), and each token is centred in its cells.
constexpr int font_size = 16;
constexpr int cell = 10;
constexpr int margin = 16;
constexpr int bar_height = 14;  // from the baseline up to a negation's bar, above capitals and ascenders
constexpr int descent = 5;      // below a baseline: descenders and underscores

struct Glyph {           // an atom as drawn
  std::string_view text;  // its name, or 1 or ⊥
  bool italic, barred;    // a name is italic, a negated name also barred; the units upright
};

Glyph glyph_of(const Structure& atom);  // -bot is a negated name, as its console form shows it
int code_points(std::string_view text);  // the characters of UTF-8 text, each a cell
void escaped_into(std::string& out, std::string_view text);  // text with &, < and > as entities
void number_into(std::string& out, std::string_view name, int value);  // ` name="value"`
void text_open_into(std::string& out, int baseline, bool italic);  // `<text y=…>`, italic or upright
void tspan_into(std::string& out, int x, std::string_view text);  // one token centred at x
void bar_into(std::string& d, int left, int baseline, int cells);  // a negation's bar over cells from left, in a path
void document_open_into(std::string& out, int width, int height);  // the SVG 1.1 head up to the centred text group

}  // namespace Prove::Drawing
