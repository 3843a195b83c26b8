/*
 * Builds an SVG picture as text, each function appending its piece to a string the caller owns.
 * Tokens become tspans inside text lines, while negation bars are collected as path data. The
 * document head and the text lines are left open here, so the caller has to close them in reverse
 * order.
 */
#include "dialogue/svg_text.h"

#include <algorithm>

namespace Prove::Drawing {

Glyph glyph_of(const Structure& atom) {
  const std::string& name = atom.name();
  // Tested before the unit names: in the other order a negated atom named like a unit would lose
  // its bar.
  if (atom.kind() == Types::Kind::NegAtom) return {name, true, true};
  if (Types::is_unit_name(name)) return {name == Types::one_name ? Types::one_name : "\u22a5", false, false};
  return {name, true, false};
}

int code_points(std::string_view text) {
  // Counts the bytes that are not UTF-8 continuations: ⊥ is E2 8A A5, whose last two bytes are
  // skipped, so it counts as 1.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xc0) != 0x80; }));
}

void escaped_into(std::string& out, std::string_view text) {
  // Quotes pass unchanged, so the result suits element content but not attribute values.
  for (char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string_view(&c, 1);
}

void number_into(std::string& out, std::string_view name, int value) {
  out += ' ';
  out += name;
  out += "=\"";
  out += std::to_string(value);
  out += '"';
}

void text_open_into(std::string& out, int baseline, bool italic) {
  out += "<text";
  number_into(out, "y", baseline);
  if (italic) out += " font-style=\"italic\"";
  out += '>';
}

void tspan_into(std::string& out, int x, std::string_view text) {
  out += "<tspan";
  number_into(out, "x", x);
  out += '>';
  escaped_into(out, text);
  out += "</tspan>";
}

// The italic letters lean right, so the bar does too.
void bar_into(std::string& d, int left, int baseline, int cells) {
  // With left 20, baseline 40 and 3 cells this appends "M21 26h30".
  d += 'M' + std::to_string(left + 1) + ' ' + std::to_string(baseline - bar_height);
  d += 'h' + std::to_string(cells * cell);
}

void document_open_into(std::string& out, int width, int height) {
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
  number_into(out, "width", width);
  number_into(out, "height", height);
  out += " viewBox=\"0 0 " + std::to_string(width) + ' ' + std::to_string(height) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  out += "<g font-family=\"monospace\" font-size=\"" + std::to_string(font_size) + "\" fill=\"#000\">\n";
  out += "<g text-anchor=\"middle\">\n";
}

}  // namespace Prove::Drawing
