#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "parser/parser.h"
#include "types/structure.h"

namespace Prove {

using Types::Structure;

struct Reading {                       // one line, read as a structure or as a formula
  std::optional<Structure> structure;  // a structure typed, sorted; a formula's structure, flat and sorted
  bool formula = false;                // read in the linear-logic notation
  std::size_t column = 0;              // neither: the character, from 1, where the line stops being either
  std::string expected;                // and what could have stood there, in words
};

// Reads the line as a structure in the dialogue's syntax; when it is none and `formulas`, as a
// formula or sequent in the linear-logic notation. A line that is neither tells where it went wrong
// as one: as a structure when it holds a bracket, otherwise as a formula (as a structure when not
// `formulas`). Throws nothing but std::bad_alloc.
Reading read_line_text(const std::string& line, std::size_t max_depth = Parser::max_nesting, bool formulas = true);

// "column 5: expected '|' or ']'", for a line that is neither.
std::string where_it_went_wrong(const Reading& reading);

}  // namespace Prove
