#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "parser/parser.h"
#include "types/structure.h"

namespace Parser {

// Formulas and sequents as linear logic writes them, from the loosest binding to the tightest:
//   sequent   Γ |- Δ   Γ ⊢ Δ   |- Δ   Γ, Δ      the par of the duals of Γ and of Δ
//   A -o B    A ⊸ B                           linear implication, to the right: A^ ⅋ B
//   A | B     A ⅋ B                           par
//   A * B     A ⊗ B                           tensor
//   -A   A^                                   the dual, prefix or postfix
//   a  1  bot  ⊥  ( A )                        atoms (names as in structures), the units, grouping
// `-o` is the implication where an operator may stand, and the dual of the atom o where a formula
// starts: `-o -o o` is o^ ⊸ o. `|-` is always the turnstile: a par with a dual is `| -a`.

struct Formula_error : Parse_error {  // where a line stops being a formula
  Formula_error(std::size_t offset, std::string expected)
      : Parse_error("expected " + expected), offset(offset), expected(std::move(expected)) {}
  std::size_t offset;    // the byte of the line where it stops
  std::string expected;  // what could have stood there, in words: "a formula", "')'"
};

// The structure a formula or sequent denotes: duals pushed down to the atoms (De Morgan, 1^ = bot),
// each implication a par, each connective a compound of the operands as written (not flattened).
// Throws Formula_error; Too_deep for parentheses nested more than max_depth.
Types::Structure parse_formula(std::string_view line, std::size_t max_depth = max_nesting);

std::size_t column_at(std::string_view line, std::size_t offset);  // the character at that byte, counted from 1

}  // namespace Parser
