/*
 * Walks a formula tree in two ways: translate makes the structure it denotes, and to_formula_line
 * writes it back as text. Translation carries a single flag down the tree, telling whether an odd
 * number of duals lies above, and picks the connective or atom by it, so no separate pass for
 * negation is needed. Both walks recurse once per level, so the depth of the tree bounds their use
 * of the stack.
 */
#include "parser/formula_tree.h"

namespace Parser {

using Types::Kind;
using Types::Structure;

Structure translate(const Formula_node& node, bool dual) {
  using Op = Formula_node::Op;
  // Two duals cancel: the node a^ reached under one more dual becomes the plain atom a.
  dual = dual != node.dual;
  std::vector<Structure> elements;
  auto operands = [&](std::size_t from, std::size_t to, bool each_dual) {
    for (std::size_t i = from; i < to; ++i) elements.push_back(translate(node.operands[i], each_dual));
  };
  std::size_t n = node.operands.size();
  switch (node.op) {
    case Op::Atom: return dual ? Structure::neg_atom(node.name) : Structure::atom(node.name);
    case Op::One: return dual ? Types::bot() : Types::one();  // 1^ = bot
    case Op::Bot: return dual ? Types::one() : Types::bot();  // bot^ = 1
    case Op::Tensor:                                            // (A * B)^ = A^ | B^
      operands(0, n, dual);
      return Structure::compound(dual ? Kind::Par : Kind::Times, std::move(elements));
    case Op::Par:  // (A | B)^ = A^ * B^
      operands(0, n, dual);
      return Structure::compound(dual ? Kind::Times : Kind::Par, std::move(elements));
    case Op::Implication:  // A -o B = A^ | B, and (A -o B)^ = A * B^
      // Every operand but the last is a premise and takes the opposite dual. So a -o b -o c gives
      // one par of three, a^ | b^ | c, and its dual gives a * b * c^. There must be at least one
      // operand, or n - 1 would wrap around.
      operands(0, n - 1, !dual);
      operands(n - 1, n, dual);
      return Structure::compound(dual ? Kind::Times : Kind::Par, std::move(elements));
    case Op::Sequent:  // Γ |- Δ = [ Γ^ | Δ ]
      // The sides get fixed duals and the incoming flag is not used: the readers make a sequent
      // only as the root, with no dual over it.
      operands(0, node.left_count, true);
      operands(node.left_count, n, false);
      return Structure::par(std::move(elements));
  }
  return Types::one();  // not reached: every kind of node is handled above
}

namespace {

void write_list(const std::vector<Formula_node>& nodes, std::size_t from, std::size_t to, std::string& out);

void write(const Formula_node& node, std::string& out) {
  using Op = Formula_node::Op;
  const auto& operands = node.operands;
  switch (node.op) {
    case Op::Atom: out += node.name; break;
    case Op::One: out += Types::one_name; break;
    case Op::Bot: out += Types::bot_name; break;
    case Op::Tensor:
    case Op::Par:
      out += '(';
      for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i > 0) out += node.op == Op::Tensor ? " * " : " | ";
        write(operands[i], out);
      }
      out += ')';
      break;
    case Op::Implication:  // (a -o (b -o c)): each implication in its own parentheses
      for (std::size_t i = 0; i + 1 < operands.size(); ++i) {
        out += '(';
        write(operands[i], out);
        out += " -o ";
      }
      write(operands.back(), out);
      // Closes the parentheses opened in the loop, one for each operand but the last: three
      // operands give "(a -o (b -o c))".
      out.append(operands.size() - 1, ')');
      break;
    case Op::Sequent:
      write_list(operands, 0, node.left_count, out);
      // The blanks depend on which sides exist: "a |- b", "|- b" or "a |-", without a stray blank
      // at either end.
      out += node.left_count > 0 ? " |-" : "|-";
      if (node.left_count < operands.size()) out += ' ';
      write_list(operands, node.left_count, operands.size(), out);
      break;
  }
  // Binds to the whole node, because a connective has just closed its own parentheses.
  if (node.dual) out += '^';
}

void write_list(const std::vector<Formula_node>& nodes, std::size_t from, std::size_t to, std::string& out) {
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += ", ";
    write(nodes[i], out);
  }
}

}  // namespace

std::string to_formula_line(const Formula_node& node) {
  std::string out;
  write(node, out);
  return out;
}

}  // namespace Parser
