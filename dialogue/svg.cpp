#include "dialogue/svg.h"

#include <algorithm>
#include <string_view>

#include "dialogue/svg_text.h"
#include "types/notation.h"

namespace Prove {

using Types::Kind;

namespace {

using namespace Drawing;

// Neighbouring tokens have an empty cell between them: a font a little wider or narrower than assumed
// moves no token onto another, since no token's width is added to the next one's place.
constexpr int pitch = 32;        // from one structure's baseline to the next one's
constexpr int rule_below = 11;   // from the upper structure's baseline down to the rule line
constexpr int label_gap = 6;     // between the rule line's end and the rule's name
constexpr int label_raise = 5;   // the name's baseline under the line, so that it sits level with it

// A structure is written by the one structure walk into a token stream: each token ends with \x1f,
// and an atom starts with \x01 (a name), \x02 (a negated name) or \x03 (a unit).
constexpr char token_end = '\x1f', name_mark = '\x01', negated_mark = '\x02', unit_mark = '\x03';

void token_atom(std::string& out, const Structure& atom) {
  Glyph glyph = glyph_of(atom);
  out += glyph.barred ? negated_mark : glyph.italic ? name_mark : unit_mark;
  out += glyph.text;
  out += token_end;
}

constexpr Types::Notation token_notation{"[\x1f", "|\x1f", "]\x1f", "(\x1f", "*\x1f", ")\x1f", token_atom};

struct Token {
  std::string_view text;
  bool italic, barred;
  int left, cells;  // its place in cells from the row's left end
};

struct Tokens {          // one structure laid out in a row
  std::string stream;    // the text the tokens point into
  std::vector<Token> tokens;
  int cells = 0;         // the row's width in cells
};

struct Row {             // where a structure's row goes; its tokens are made again when it is written,
  const Structure* s = nullptr;  // so that only one row's tokens are held at a time
  int cells = 0;
  int left = 0;          // its left end in pixels, once centred
  int baseline = 0;
};

void lay_out(Tokens& row, const Structure& s) {
  Types::write_structure(row.stream, s, token_notation);
  std::string_view rest = row.stream;
  for (std::size_t end; (end = rest.find(token_end)) != std::string_view::npos; rest.remove_prefix(end + 1)) {
    std::string_view text = rest.substr(0, end);
    char mark = text[0];
    bool atom = mark == name_mark || mark == negated_mark || mark == unit_mark;
    if (atom) text.remove_prefix(1);
    int cells = code_points(text);
    if (!row.tokens.empty()) ++row.cells;  // the space between two tokens
    row.tokens.push_back({text, atom && mark != unit_mark, mark == negated_mark, row.cells, cells});
    row.cells += cells;
  }
}

// One <text> of the row's italic or upright tokens, each placed by its own x.
void text_into(std::string& out, const Row& row, const Tokens& tokens, bool italic) {
  bool any = std::any_of(tokens.tokens.begin(), tokens.tokens.end(), [&](const Token& t) { return t.italic == italic; });
  if (!any) return;
  text_open_into(out, row.baseline, italic);
  for (const Token& t : tokens.tokens)
    if (t.italic == italic) tspan_into(out, row.left + t.left * cell + t.cells * cell / 2, t.text);
  out += "</text>\n";
}

// The bars of the row's negated names, one path.
void bars_into(std::string& out, const Row& row, const Tokens& tokens) {
  std::string d;
  for (const Token& t : tokens.tokens) {
    if (!t.barred) continue;
    bar_into(d, row.left + t.left * cell, row.baseline, t.cells);
  }
  if (d.empty()) return;
  out += "<path d=\"" + d + "\"/>\n";
}

void line_into(std::string& out, int x1, int x2, int y) {
  out += "<line";
  number_into(out, "x1", x1);
  number_into(out, "y1", y);
  number_into(out, "x2", x2);
  number_into(out, "y2", y);
  out += "/>\n";
}

struct Frame {           // the rows placed, and the picture's size
  std::vector<Row> rows;
  int width = 0, height = 0;
};

// Rows top down, the newest structure first and the conclusion last, each centred on the widest.
Frame place_rows(const std::vector<Step>& oldest_first) {
  Frame frame;
  frame.rows.resize(oldest_first.size());
  int widest = 0;
  for (std::size_t r = 0; r < frame.rows.size(); ++r) {
    Row& row = frame.rows[r];
    row.s = &oldest_first[frame.rows.size() - 1 - r].structure;
    Tokens tokens;
    lay_out(tokens, *row.s);
    row.cells = tokens.cells;
    widest = std::max(widest, row.cells);
  }
  frame.width = 2 * margin + widest * cell;
  for (std::size_t r = 0; r < frame.rows.size(); ++r) {
    Row& row = frame.rows[r];
    row.left = margin + (widest - row.cells) * cell / 2;
    row.baseline = margin + font_size + static_cast<int>(r) * pitch;
    frame.height = row.baseline + descent + margin;
  }
  return frame;
}

// The rule lines, each spanning the wider of its two structures and half a cell more on each side,
// and the rules' names at their right; widens the picture where a name needs it.
void rules_into(std::string& lines, std::string& labels, Frame& frame, const std::vector<Step>& oldest_first) {
  const std::vector<Row>& rows = frame.rows;
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const Row &above = rows[r], &below = rows[r + 1];
    int x1 = std::min(above.left, below.left) - cell / 2;
    int x2 = std::max(above.left + above.cells * cell, below.left + below.cells * cell) + cell / 2;
    int y = above.baseline + rule_below;
    line_into(lines, x1, x2, y);
    const std::string& label = oldest_first[rows.size() - 1 - r].label;  // the rule that made the upper one
    labels += "<text";
    number_into(labels, "x", x2 + label_gap);
    number_into(labels, "y", y + label_raise);
    labels += '>';
    escaped_into(labels, label);
    labels += "</text>\n";
    frame.width = std::max(frame.width, x2 + label_gap + code_points(label) * cell + margin);
  }
}

}  // namespace

std::string svg_document(const std::vector<Step>& oldest_first) {
  Frame frame = place_rows(oldest_first);
  std::string lines, labels, bars;
  rules_into(lines, labels, frame, oldest_first);
  std::string out;
  document_open_into(out, frame.width, frame.height);
  for (const Row& row : frame.rows) {
    Tokens tokens;
    lay_out(tokens, *row.s);
    text_into(out, row, tokens, false);
    text_into(out, row, tokens, true);
    bars_into(bars, row, tokens);
  }
  out += "</g>\n" + labels + "</g>\n";
  out += "<g stroke=\"#000\" stroke-width=\"1\" fill=\"none\" shape-rendering=\"crispEdges\">\n" + lines;
  out += bars + "</g>\n</svg>\n";
  return out;
}

}  // namespace Prove
