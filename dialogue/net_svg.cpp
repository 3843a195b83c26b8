#include "dialogue/net_svg.h"

#include <algorithm>

#include "dialogue/net_arcs.h"
#include "dialogue/svg_text.h"

namespace Prove {

using namespace Drawing;

namespace {

// Sizes in pixels, beside those of every picture.
constexpr int column_gap = 2 * cell;      // between two leaves' columns
constexpr int conclusion_gap = 2 * cell;  // and more between two conclusions
constexpr int row_pitch = 40;             // from one row of nodes' baseline to the next one's
constexpr int node_top = 14;              // an edge ends this far above the baseline of the node it meets
constexpr int node_bottom = 7;            // and leaves this far below its child's
constexpr int pendant = 12;               // a conclusion's own edge, below the lowest node's
constexpr int clear = 3;                  // between a leaf's bar and where its arcs start
constexpr int end_spacing = 8;            // between two arcs that meet one leaf
constexpr int arc_low = 12;               // the height of an arc with none within it
constexpr int arc_step = 8;               // and what each level of arcs within one adds
constexpr int corner = 4;                 // an arc's rounded corners
constexpr int stub = 8, stub_cap = 3;     // a 1's link: its height and half its cap

struct Node {                          // a leaf, or a list of s drawn as its ⊗ or ⅋
  const Structure* s;
  std::vector<std::size_t> children = {};
  int x = 0, row = 0;                  // row 0 holds the leaves, each list a row below its lowest element
};

struct Layout {
  std::vector<Node> nodes;
  std::vector<std::size_t> roots;      // the conclusions, left to right
  std::vector<Arc> arcs;
  std::vector<std::vector<End>> ends;  // what meets each leaf
  std::vector<int> stubs;              // the x of each 1's stub
  std::size_t leaves = 0;              // placed so far
  int cursor = margin;                 // the right end of the columns placed
  int rows = 0, width = 0, height = 0;
  int top = 0, baseline = 0;           // where arcs start; the leaves' baseline
};

int baseline_of(const Layout& l, int row) { return l.baseline + row * row_pitch; }

int column(Layout& l, int cells) {  // the centre of the next column of `cells`
  if (l.cursor > margin) l.cursor += column_gap;
  int x = l.cursor + cells * cell / 2;
  l.cursor += cells * cell;
  return x;
}

// A leaf's column holds its name and the ends that meet it; each list sits below the middle of
// its first and last element, in the row under its lowest one.
std::size_t place(Layout& l, const Structure& s) {
  std::size_t n = l.nodes.size();
  l.nodes.push_back({.s = &s});
  if (s.is_atom()) {
    int ends = static_cast<int>(l.ends[l.leaves++].size());
    int cells = std::max(code_points(glyph_of(s).text), (std::max(ends - 1, 0) * end_spacing + 1 + cell) / cell);
    l.nodes[n].x = column(l, cells);
    return n;
  }
  if (s.elements().empty()) {
    l.nodes[n].x = column(l, 1);
    l.nodes[n].row = 1;
    return n;
  }
  std::vector<std::size_t> children = {};
  int row = 0;
  for (const Structure& e : s.elements()) {
    children.push_back(place(l, e));
    row = std::max(row, l.nodes[children.back()].row);
  }
  l.nodes[n].x = (l.nodes[children.front()].x + l.nodes[children.back()].x) / 2;
  l.nodes[n].row = row + 1;
  l.nodes[n].children = std::move(children);
  return n;
}

// The ends at each leaf spread across its column, centred, in their order.
void place_ends(Layout& l) {
  std::size_t leaf = 0;
  for (const Node& node : l.nodes) {
    if (!node.s->is_atom()) continue;
    const std::vector<End>& ends = l.ends[leaf++];
    int first = node.x - (static_cast<int>(ends.size()) - 1) * end_spacing / 2;
    for (std::size_t j = 0; j < ends.size(); ++j) {
      int x = first + static_cast<int>(j) * end_spacing;
      if (ends[j].arc == no_arc)
        l.stubs.push_back(x);
      else
        (ends[j].is_right_end ? l.arcs[ends[j].arc].right_x : l.arcs[ends[j].arc].left_x) = x;
    }
  }
}

Layout lay_out(const Structure& s, const Net& net) {
  Layout l;
  std::size_t leaves = leaves_of(s).size();
  l.arcs = arcs_of(net, leaves);
  l.ends = ends_at_leaves(l.arcs, net, leaves);
  if (s.kind() == Types::Kind::Par) {
    for (const Structure& e : s.elements()) {
      if (!l.roots.empty()) l.cursor += conclusion_gap;
      l.roots.push_back(place(l, e));
    }
  } else {
    l.roots.push_back(place(l, s));
  }
  place_ends(l);
  int above = net.ones.empty() ? 0 : stub;
  for (const Arc& a : l.arcs) above = std::max(above, arc_low + a.depth * arc_step);
  for (const Node& node : l.nodes) l.rows = std::max(l.rows, node.row);
  l.top = margin + above;
  l.baseline = l.top + clear + bar_height;
  l.width = l.cursor + margin;
  l.height = baseline_of(l, l.rows) + node_bottom + pendant + margin;
  return l;
}

std::string point(int x, int y) { return std::to_string(x) + ' ' + std::to_string(y); }

void path_into(std::string& out, const std::string& d) { out += "<path d=\"" + d + "\"/>\n"; }

void group_open_into(std::string& out, std::string_view name, std::string_view more = "") {
  out += "<g class=\"" + std::string(name) + "\" stroke=\"#000\" stroke-width=\"1\" fill=\"none\"" + std::string(more) + ">\n";
}

std::string_view label_of(const Node& node) {
  if (node.s->is_atom()) return glyph_of(*node.s).text;
  return node.s->kind() == Types::Kind::Times ? "\u2297" : "\u214b";
}

// The labels, one <text> for each row's upright ones and one for its italic ones.
void labels_into(std::string& out, const Layout& l) {
  std::vector<std::vector<const Node*>> rows(l.rows + 1);
  for (const Node& node : l.nodes) rows[node.row].push_back(&node);
  for (int row = 0; row <= l.rows; ++row)
    for (bool italic : {false, true}) {
      auto is_italic = [](const Node* node) { return node->s->is_atom() && glyph_of(*node->s).italic; };
      if (std::none_of(rows[row].begin(), rows[row].end(), [&](const Node* node) { return is_italic(node) == italic; }))
        continue;
      text_open_into(out, baseline_of(l, row), italic);
      for (const Node* node : rows[row])
        if (is_italic(node) == italic) tspan_into(out, node->x, label_of(*node));
      out += "</text>\n";
    }
}

// Each edge goes straight down from its child to the row above its parent's, then to the parent:
// the columns of other subtrees are apart, and between two rows there is no text.
void trees_into(std::string& out, const Layout& l) {
  group_open_into(out, "trees");
  for (const Node& node : l.nodes)
    for (std::size_t c : node.children) {
      const Node& child = l.nodes[c];
      std::string d = 'M' + point(child.x, baseline_of(l, child.row) + node_bottom);
      if (child.row + 1 < node.row) d += 'V' + std::to_string(baseline_of(l, node.row - 1) + node_bottom);
      path_into(out, d + 'L' + point(node.x, baseline_of(l, node.row) - node_top));
    }
  for (std::size_t r : l.roots)
    path_into(out, 'M' + point(l.nodes[r].x, baseline_of(l, l.nodes[r].row) + node_bottom) + 'V' +
                       std::to_string(l.height - margin));
  out += "</g>\n";
  std::string d;
  for (const Node& node : l.nodes) {
    if (!node.s->is_atom() || !glyph_of(*node.s).barred) continue;
    int cells = code_points(glyph_of(*node.s).text);
    bar_into(d, node.x - cells * cell / 2, l.baseline, cells);
  }
  group_open_into(out, "bars", " shape-rendering=\"crispEdges\"");
  if (!d.empty()) path_into(out, d);
  out += "</g>\n";
}

// An arc: up from one leaf, across at its depth's height, down to the other, its corners rounded.
void arcs_into(std::string& out, const Layout& l, bool jumps) {
  group_open_into(out, jumps ? "jumps" : "links", jumps ? " stroke-dasharray=\"4 3\"" : "");
  for (const Arc& a : l.arcs) {
    if (a.is_jump != jumps) continue;
    int y = l.top - arc_low - a.depth * arc_step;
    path_into(out, 'M' + point(a.left_x, l.top) + 'V' + std::to_string(y + corner) + 'Q' + point(a.left_x, y) + ' ' +
                       point(a.left_x + corner, y) + 'H' + std::to_string(a.right_x - corner) + 'Q' +
                       point(a.right_x, y) + ' ' + point(a.right_x, y + corner) + 'V' + std::to_string(l.top));
  }
  out += "</g>\n";
}

}  // namespace

std::string net_svg_document(const Structure& s, const Net& net) {
  Layout l = lay_out(s, net);
  std::string out;
  document_open_into(out, l.width, l.height);
  labels_into(out, l);
  out += "</g>\n</g>\n";
  trees_into(out, l);
  arcs_into(out, l, false);
  group_open_into(out, "ones");
  for (int x : l.stubs)
    path_into(out, 'M' + point(x, l.top) + 'V' + std::to_string(l.top - stub) + 'M' + point(x - stub_cap, l.top - stub) +
                       'H' + std::to_string(x + stub_cap));
  out += "</g>\n";
  arcs_into(out, l, true);
  out += "</svg>\n";
  return out;
}

}  // namespace Prove
