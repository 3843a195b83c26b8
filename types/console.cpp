/*
 * Turns a structure into bracketed text by giving write_structure a set of tokens and an atom
 * printer that each end in a blank.
 */
#include "types/console.h"

#include "types/notation.h"

namespace Types {

namespace {

void console_atom(std::string& out, const Structure& atom) {
  if (atom.kind() == Kind::NegAtom) out += '-';
  out += atom.name();
  out += ' ';
}

constexpr Notation console_notation{"[ ", " | ", "] ", "( ", " * ", ") ", console_atom};

}  // namespace

void print_structure(std::string& out, const Structure& s) { write_structure(out, s, console_notation); }

std::string to_console(const Structure& s) {
  std::string out;
  print_structure(out, s);
  return out;
}

std::string to_console_line(const Structure& s) {
  std::string form = to_console(s);
  // When there is nothing but blanks, npos + 1 wraps to 0 and the whole string is erased.
  form.erase(form.find_last_not_of(' ') + 1);
  return form;
}

}  // namespace Types
