#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "parser/parser.h"
#include "types/structure.h"

namespace Parser {

// Problems in the format of the linear-logic problem library:
//   % Status   : Theorem               a header comment: what the problem is expected to be (or Non-Theorem)
//   fof(name, axiom, formula).          axioms and hypotheses, the sequent's left side in the file's order
//   fof(name, conjecture, formula).     the one conjecture, its right side
// Formulas, from the loosest binding to the tightest; a chain mixes no two of *, |, & and + unless
// parenthesised:
//   A -o B                             linear implication, to the right
//   A * B   A | B                      tensor, par   (A & B, A + B are outside MLL)
//   A^                                 the dual      (!A, ?A are outside MLL)
//   a  1  bot  ( A )                   atoms, the units, grouping   (top and 0 are outside MLL)
// An atom is a lower-case letter, then letters, digits and '_': a name of the linear-logic
// notation as it stands, so names pass unchanged. '%' comments to the end of its line.

enum class Status { Not_stated, Theorem, Non_theorem };  // what the header says the problem is

struct Problem_error {               // where a text stops being a problem
  std::size_t line = 0, column = 0;  // from 1; columns count characters
  std::string message;               // "expected ...", as parse_formula says it
};

struct Problem {
  Status status = Status::Not_stated;         // from the header's "% Status :" line
  std::string conjecture;                     // the conjecture's name
  std::string sequent;                        // in the linear-logic notation, every connective parenthesised
  std::optional<Types::Structure> structure;  // the sequent's, as parse_formula reads `sequent`
  std::size_t line = 0;                       // of the conjecture, else of the first statement: for reports
  std::optional<Problem_error> error;         // a malformed problem, which then has no sequent
};

bool is_problem_text(std::string_view path, std::string_view text);  // a name in .p, or a first statement fof(

// The problem a text states, or where it goes wrong; parentheses and implications nest no deeper
// than a quarter of max_depth, which the sequent, read back, then keeps to. Throws only std::bad_alloc.
Problem read_problem(std::string_view text, std::size_t max_depth = max_nesting);

// A sequent Γ |- Δ, |- Δ, Γ |- or a list Δ whose formulas are in the problems' notation, as a user
// types one: the same reading without a file (no status, no names, line 1).
Problem read_problem_sequent(std::string_view text, std::size_t max_depth = max_nesting);

}  // namespace Parser
