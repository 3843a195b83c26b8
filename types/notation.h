#pragma once

#include <string>
#include <string_view>

#include "types/structure.h"

namespace Types {

// How a structure is written out: the brackets and separator of each kind of list, and the atoms.
// A notation lives as long as the program: the addresses of its separators key the text that
// chunks of atoms keep once written.
struct Notation {
  std::string_view par_open, par_separator, par_close;
  std::string_view times_open, times_separator, times_close;
  void (*atom)(std::string& out, const Structure& atom);  // appends one atom
};

// Appends s in the notation: the one walk behind the console form and the LaTeX form.
void write_structure(std::string& out, const Structure& s, const Notation& notation);

}  // namespace Types
