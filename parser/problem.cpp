/*
 * Reads a problem made of fof statements, or a bare sequent in the same notation, into a Problem.
 * Problem_reader looks one token ahead from a shared position: peek finds the next token without
 * moving, and advance steps past it. Its methods descend from implications through chains and
 * duals to primaries and build a Formula_node tree. read_with runs the reader, then derives both
 * the printed sequent and the structure from that tree. A Failure thrown anywhere in the reading
 * is caught there and becomes the problem's error, with line and column.
 */
#include "parser/problem.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "parser/formula.h"
#include "parser/formula_tree.h"
#include "parser/problem_text.h"

namespace Parser {

namespace {

using namespace Problem_text;
using Node = Formula_node;

// Listed so that they are refused by name. Without this, "top" would pass as an ordinary atom,
// being a lower-case word.
constexpr std::array<std::string_view, 6> outside_mll = {"&", "+", "!", "?", "top", "0"};
constexpr std::array<std::string_view, 3> roles = {"axiom", "hypothesis", "conjecture"};

class Problem_reader {
 public:
  // One level less than the quarter, because to_formula_line puts parentheses around the outermost
  // connective too: "a * (b | c)" opens one level here and two once written. The max keeps the
  // subtraction from wrapping below zero when max_depth is small.
  Problem_reader(std::string_view text, std::size_t max_depth)
      : m_text(text), m_max_depth(std::max<std::size_t>(1, max_depth / 4) - 1) {}

  // problem := { 'fof' '(' name ',' role ',' formula ')' '.' }, one role a conjecture
  Node problem(Problem& problem) {
    Node sequent{Node::Op::Sequent, {}, {}, 0, false};
    std::optional<Node> conjecture;
    // Outside the formulas tokens are read with peek_plain, since peek would refuse a statement
    // that is merely named "top".
    for (Token start = peek_plain(); start.kind != Token::Kind::End; start = peek_plain()) {
      if (start.text != "fof") fail(start, "'fof' or the end of the text");
      advance(start);
      // The first statement's line stands in until a conjecture is read, so a problem that fails
      // before that still has a line to report.
      if (problem.line == 0) problem.line = line_of(m_text, start.offset);
      expect("(", "'('");
      Token name = peek_plain();
      if (name.kind != Token::Kind::Number && !(name.kind == Token::Kind::Word && is_lower(name.text[0])))
        fail(name, "a name");
      advance(name);
      expect(",", "','");
      Token role = peek_plain();
      if (std::find(roles.begin(), roles.end(), role.text) == roles.end())
        fail(role, "the role axiom, hypothesis or conjecture" +
                       (role.kind == Token::Kind::Word ? ", not " + std::string(role.text) : std::string()));
      advance(role);
      expect(",", "','");
      Node formula = implication();
      expect(")", "an operator or ')'");
      expect(".", "'.'");
      if (role.text != "conjecture") {
        sequent.operands.push_back(std::move(formula));
        continue;
      }
      // Noticed only after the second conjecture's formula has been read, so an error inside that
      // formula is reported first.
      if (conjecture) fail(role, "one conjecture, not a second");
      conjecture = std::move(formula);
      problem.conjecture = name.text;
      problem.line = line_of(m_text, start.offset);
    }
    if (!conjecture) fail(peek_plain(), "a conjecture");
    // Taken before the conjecture is appended. Wherever the conjecture stood in the text, it
    // becomes the last operand and the only one on the right.
    sequent.left_count = sequent.operands.size();
    sequent.operands.push_back(std::move(*conjecture));
    return sequent;
  }

  // sequent := '|-' list | list [ '|-' [ list ] ]      list := formula { ',' formula }
  Node sequent() {
    // Unlike Formula_reader::line, this keeps a lone formula as a sequent with one operand on the
    // right.
    Node sequent{Node::Op::Sequent, {}, {}, 0, false};
    bool turnstile = take("|-");
    if (!turnstile) {
      sequent.operands = list();
      turnstile = take("|-");
      if (turnstile) sequent.left_count = sequent.operands.size();
    }
    // An empty right side is accepted only after a left one; "|-" alone goes on into list(), which
    // fails asking for a formula.
    if (turnstile && (sequent.operands.empty() || peek().kind != Token::Kind::End))
      for (Node& node : list()) sequent.operands.push_back(std::move(node));
    Token end = peek();
    if (end.kind != Token::Kind::End)
      fail(end, turnstile ? "an operator, ',' or the end of the text" : "an operator, ',', '|-' or the end of the text");
    return sequent;
  }

 private:
  std::vector<Node> list() {
    std::vector<Node> formulas;
    formulas.push_back(implication());
    while (take(",")) formulas.push_back(implication());
    return formulas;
  }

  // implication := chain [ '-o' implication ]
  Node implication() {
    Node left = chain();
    Token sign = peek();
    if (!take("-o")) return left;
    // Each '-o' recurses for its right side and so counts as a level, just as a parenthesis does:
    // "a -o b -o c" reaches depth 2. The sign was peeked beforehand so that a failure can point at
    // it.
    enter(sign);
    Node right = implication();
    --m_depth;
    Node node{Node::Op::Implication, {}, {}, 0, false};
    node.operands.push_back(std::move(left));
    node.operands.push_back(std::move(right));
    return node;
  }

  // chain := dual { '*' dual } | dual { '|' dual }
  Node chain() {
    Node first = dual();
    // This first sign fixes the connective for the whole chain. In "a * b | c" the loop stops at
    // '|', and the check after it refuses the mix.
    Token sign = peek();
    if (sign.text != "*" && sign.text != "|") return first;
    Node node{sign.text == "*" ? Node::Op::Tensor : Node::Op::Par, {}, {}, 0, false};
    node.operands.push_back(std::move(first));
    while (take(sign.text)) node.operands.push_back(dual());
    if (Token other = peek(); other.text == "*" || other.text == "|")
      fail(other, "'" + std::string(sign.text) + "' again, not '" + std::string(other.text) +
                      "': connectives mix only in parentheses");
    return node;
  }

  // dual := primary { '^' }
  Node dual() {
    Node node = primary();
    while (take("^")) node.dual = !node.dual;
    return node;
  }

  // primary := atom | '1' | 'bot' | '(' implication ')'
  Node primary() {
    Token token = peek();
    // Stepping past the token before judging it is harmless, as a failure reports the token's own
    // offset and not m_pos.
    advance(token);
    if (token.text == "(") {
      enter(token);
      Node inside = implication();
      expect(")", "an operator or ')'");
      --m_depth;
      return inside;
    }
    if (token.text == Types::one_name) return Node{Node::Op::One, {}, {}, 0, false};
    // The units are tested before names, since bot would otherwise pass the lower-case test and
    // become an atom.
    if (token.text == Types::bot_name) return Node{Node::Op::Bot, {}, {}, 0, false};
    if (token.kind == Token::Kind::Word && is_lower(token.text[0]))
      return Node{Node::Op::Atom, std::string(token.text), {}, 0, false};
    fail(token, "a formula");
  }

  void enter(const Token& at) {
    // Called before each recursion, so nesting is bounded before the stack can grow. The callers
    // take the level off again when the inner formula is complete.
    if (++m_depth > m_max_depth)
      fail(at, "parentheses and implications nested no deeper than " + std::to_string(m_max_depth));
  }

  Token peek_plain() { return token_at(m_text, past_blanks(m_text, m_pos)); }  // the next token
  // The next token of a formula, where a connective outside MLL is refused wherever it stands.
  Token peek() {
    Token token = peek_plain();
    if (std::find(outside_mll.begin(), outside_mll.end(), token.text) != outside_mll.end())
      fail(token, "a connective of MLL: " + std::string(token.text) + " is outside MLL");
    return token;
  }
  // Set from the token's offset, not added to m_pos, so whatever was skipped in front of the token
  // is passed as well.
  void advance(const Token& token) { m_pos = token.offset + token.text.size(); }
  bool take(std::string_view sign) {
    Token token = peek();
    if (token.kind != Token::Kind::Sign || token.text != sign) return false;
    advance(token);
    return true;
  }
  void expect(std::string_view sign, const char* expected) {
    // take looks through peek, so a connective outside MLL is reported as such before this more
    // general message can be.
    if (!take(sign)) fail(peek_plain(), expected);
  }
  [[noreturn]] void fail(const Token& at, std::string expected) { throw Failure{at.offset, "expected " + std::move(expected)}; }

  std::string_view m_text;
  std::size_t m_pos = 0;
  std::size_t m_max_depth;
  std::size_t m_depth = 0;  // parentheses and implications open
};

// Reads the problem with `read`, then the sequent's line and structure, or where it went wrong.
template <class Read>
Problem read_with(std::string_view text, std::size_t max_depth, Read read) {
  // Filled in while reading, so after a failure the conjecture's name and the line found so far
  // remain beside the error.
  Problem problem;
  Problem_reader reader(text, max_depth);
  try {
    Node sequent = read(reader, problem);
    problem.sequent = to_formula_line(sequent);
    problem.structure = translate(sequent);
  } catch (const Failure& failure) {
    // For "ab\ncd" and offset 4, the last line feed before it is at 2, so the line starts at 3 and
    // column_at("cd", 1) gives column 2.
    std::size_t line_start = text.substr(0, failure.offset).rfind('\n') + 1;  // 0 on the first line
    problem.error = Problem_error{line_of(text, failure.offset),
                                  column_at(text.substr(line_start), failure.offset - line_start), failure.message};
  }
  return problem;
}

}  // namespace

bool is_problem_text(std::string_view path, std::string_view text) {
  if (path.ends_with(".p")) return true;
  std::size_t start = past_blanks(text, 0);
  // The second test runs only if the three letters matched, which also guarantees that start + 3
  // lies within the text. Blanks may stand before the parenthesis.
  return text.substr(start, 3) == "fof" && text.substr(past_blanks(text, start + 3)).starts_with('(');
}

Problem read_problem(std::string_view text, std::size_t max_depth) {
  Problem problem = read_with(text, max_depth, [](Problem_reader& reader, Problem& p) { return reader.problem(p); });
  // Taken from the text apart from the reading, so a malformed problem still gets its stated
  // status.
  problem.status = header_status(text);
  return problem;
}

Problem read_problem_sequent(std::string_view text, std::size_t max_depth) {
  Problem problem = read_with(text, max_depth, [](Problem_reader& reader, Problem&) { return reader.sequent(); });
  // Set here because only fof statements set the line, and a bare sequent has none.
  problem.line = 1;
  return problem;
}

}  // namespace Parser
