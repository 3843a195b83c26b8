#include "types/console.h"

namespace Types {

void print_structure(std::string& out, const Structure& s) {
  switch (s.kind()) {
    case Kind::NegAtom:
      out += '-';
      [[fallthrough]];
    case Kind::Atom:
      out += s.name();
      out += ' ';
      return;
    case Kind::Par:
    case Kind::Times: {
      bool par = s.kind() == Kind::Par;
      out += par ? "[ " : "( ";
      const char* separator = par ? " | " : " * ";
      bool first = true;
      for (const Structure& e : s.elements()) {
        if (!first) out += separator;
        first = false;
        print_structure(out, e);
      }
      out += par ? "] " : ") ";
      return;
    }
  }
}

std::string to_console(const Structure& s) {
  std::string out;
  print_structure(out, s);
  return out;
}

}  // namespace Types
