/*
 * Turns one line of linear-logic notation into a structure by recursive descent, working directly
 * on the bytes without a separate token pass. Each binding strength has its own method, which
 * calls the next tighter one, and parentheses lead back to the loosest. The methods share one
 * position in the line, which moves forward as signs and names are taken. They build a tree of
 * Formula_node that still carries its duals, and translate then pushes these down to the atoms. An
 * error leaves as an exception holding the byte offset where reading stopped.
 */
#include "parser/formula.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "parser/formula_tree.h"

namespace Parser {

namespace {

using Node = Formula_node;

constexpr std::string_view tensor_sign = "⊗", par_sign = "⅋", implication_sign = "⊸", bot_sign = "⊥",
                           turnstile_sign = "⊢";

bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '~'; }
bool is_name_rest(char c) { return is_name_start(c) || (c >= '0' && c <= '9'); }

class Formula_reader {
 public:
  Formula_reader(std::string_view line, std::size_t max_depth) : m_line(line), m_max_depth(max_depth) {}

  // line := '|-' list | list [ '|-' [ list ] ]      list := formula { ',' formula }
  Node line() {
    Node sequent{Node::Op::Sequent, {}, {}, 0, false};
    bool turnstile = take_turnstile();
    if (!turnstile) {
      sequent.operands = list();
      turnstile = take_turnstile();
      // Stays 0 without a turnstile, so that every formula of a plain list counts as standing on
      // the right and none is dualised.
      if (turnstile) sequent.left_count = sequent.operands.size();  // else a one-sided sequent
      // A lone formula is returned as itself, not wrapped in a sequent of one operand.
      if (!turnstile && sequent.operands.size() == 1) {
        expect_end("an operator, ',', '|-' or the end of the line");
        return std::move(sequent.operands.front());
      }
    }
    // The right side may be missing only when there is a left one: "a |-" ends here, while "|-"
    // alone goes on into list() and fails for want of a formula.
    if (turnstile && (sequent.operands.empty() || !at_end())) {
      std::vector<Node> right = list();
      for (Node& n : right) sequent.operands.push_back(std::move(n));
    }
    expect_end(turnstile ? "an operator, ',' or the end of the line" : "an operator, ',', '|-' or the end of the line");
    return sequent;
  }

 private:
  std::vector<Node> list() {
    std::vector<Node> formulas;
    formulas.push_back(implication());
    while (take(","))
      formulas.push_back(implication());
    return formulas;
  }

  // A chain of operands of one connective, each read by `operand`; the node itself when alone.
  template <class Operand, class Sign>
  Node chain(Node::Op op, Operand operand, Sign sign) {
    Node first = (this->*operand)();
    if (!(this->*sign)()) return first;
    // Made only once a first sign is seen. "a * b * c" gives one node of three operands, but "(a *
    // b) * c" keeps the inner node as the first of two.
    Node node{op, {}, {}, 0, false};
    node.operands.push_back(std::move(first));
    do node.operands.push_back((this->*operand)());
    while ((this->*sign)());
    return node;
  }

  Node implication() { return chain(Node::Op::Implication, &Formula_reader::par, &Formula_reader::take_implication); }
  Node par() { return chain(Node::Op::Par, &Formula_reader::tensor, &Formula_reader::take_par); }
  Node tensor() { return chain(Node::Op::Tensor, &Formula_reader::dual, &Formula_reader::take_tensor); }

  // dual := { '-' } primary { '^' }
  Node dual() {
    bool odd = false;
    while (take("-")) odd = !odd;
    Node node = primary();
    while (take("^")) odd = !odd;
    // The node may come out of parentheses with a dual of its own, so the two parities are
    // combined rather than assigned: in "(a^)^" both are odd and cancel.
    node.dual = node.dual != odd;
    return node;
  }

  // primary := name | '1' | 'bot' | '⊥' | '(' formula ')'
  Node primary() {
    skip_blanks();
    if (take("(")) {
      // Counted before the recursion, so the limit also bounds the call stack. The throw ends the
      // whole reading, so the count needs no undoing on that path.
      if (++m_depth > m_max_depth) throw Too_deep(m_max_depth);
      Node inside = implication();
      skip_blanks();
      if (!take(")")) fail("an operator or ')'");
      --m_depth;
      return inside;
    }
    if (take(bot_sign)) return Node{Node::Op::Bot, {}, {}, 0, false};
    std::size_t end = m_pos;
    std::size_t past = end + Types::one_name.size();
    // The unit must not run on into a name: "1a" is not read as 1 followed by a, but fails below,
    // since a digit cannot start a name.
    if (m_line.substr(end).starts_with(Types::one_name) && !(past < m_line.size() && is_name_rest(m_line[past]))) {
      m_pos = past;
      return Node{Node::Op::One, {}, {}, 0, false};
    }
    if (end >= m_line.size() || !is_name_start(m_line[end])) fail("a formula");
    while (end < m_line.size() && is_name_rest(m_line[end])) ++end;
    std::string name(m_line.substr(m_pos, end - m_pos));
    m_pos = end;
    // The word is compared only after the whole name is read, so a longer name that begins with it
    // remains an atom.
    if (name == Types::bot_name) return Node{Node::Op::Bot, {}, {}, 0, false};
    return Node{Node::Op::Atom, std::move(name), {}, 0, false};
  }

  bool take_tensor() { return take("*") || take(tensor_sign); }
  // In "a |- b" the '|' is taken, the '-' right after it is seen, and the '|' is given back for
  // take_turnstile. In "a | -b" the blank keeps the two apart, so it is a par.
  bool take_par() { return (take("|") ? !undo_if("-") : false) || take(par_sign); }
  bool take_implication() { return take("-o") || take(implication_sign); }
  bool take_turnstile() { return take("|-") || take(turnstile_sign); }

  // Consumes `text` after any blanks when it stands there.
  bool take(std::string_view text) {
    // Blanks stay consumed even when the text does not match; primary() relies on this to find its
    // name at m_pos.
    skip_blanks();
    if (m_line.substr(m_pos, text.size()) != text) return false;
    m_pos += text.size();
    return true;
  }
  // Just after a '|': when `text` follows, the two make another token: the '|' is given back.
  bool undo_if(std::string_view text) {
    if (m_line.substr(m_pos, text.size()) != text) return false;
    // Steps back one byte, which is right only directly after a one-byte sign was taken.
    --m_pos;
    return true;
  }
  void skip_blanks() {
    while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t')) ++m_pos;
  }
  bool at_end() {
    skip_blanks();
    return m_pos == m_line.size();
  }
  void expect_end(const char* expected) {
    if (!at_end()) fail(expected);
  }
  [[noreturn]] void fail(std::string expected) {
    skip_blanks();
    throw Formula_error(m_pos, std::move(expected));
  }

  std::string_view m_line;
  std::size_t m_pos = 0;
  std::size_t m_max_depth;
  std::size_t m_depth = 0;  // parentheses open
};

}  // namespace

std::size_t column_at(std::string_view line, std::size_t offset) {
  std::size_t column = 1;
  // For "⊗a" and offset 3, the first byte of ⊗ adds one and its two continuation bytes add none,
  // giving column 2.
  for (std::size_t i = 0; i < offset && i < line.size(); ++i)
    if ((static_cast<unsigned char>(line[i]) & 0xc0) != 0x80) ++column;  // continuation bytes add none
  return column;
}

Types::Structure parse_formula(std::string_view line, std::size_t max_depth) {
  // Each level of parentheses takes a few frames here and up to three levels of the structure made,
  // which the walks after it take one frame each: a quarter of the structures' depth is safe.
  Formula_reader reader(line, std::max<std::size_t>(1, max_depth / 4));
  return translate(reader.line(), false);
}

}  // namespace Parser
