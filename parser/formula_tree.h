#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "types/structure.h"

namespace Parser {

// A formula as read, before its duals are pushed down. Chains of one connective are one node:
// a * b * c has three operands, a -o b -o c too (a -o (b -o c)).
struct Formula_node {
  enum class Op { Atom, One, Bot, Tensor, Par, Implication, Sequent } op;
  std::string name;                    // of an atom
  std::vector<Formula_node> operands;  // of a connective; of a sequent, the left side then the right
  std::size_t left_count = 0;          // of a sequent: how many operands stand left of the turnstile
  bool dual = false;                   // an odd number of duals stand over it
};

// The structure of the node under `dual` more duals: De Morgan down to the atoms.
Types::Structure translate(const Formula_node& node, bool dual = false);

// The node in the linear-logic notation, every connective in parentheses and every dual a postfix
// '^', so that parse_formula reads it back to the node's structure: "a, (a -o b) |- b".
std::string to_formula_line(const Formula_node& node);

}  // namespace Parser
