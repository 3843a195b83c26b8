#include "types/notation.h"

namespace Types {

void write_structure(std::string& out, const Structure& s, const Notation& notation) {
  if (s.is_atom()) return notation.atom(out, s);
  bool par = s.kind() == Kind::Par;
  out += par ? notation.par_open : notation.times_open;
  bool first = true;
  for (const Structure& e : s.elements()) {
    if (!first) out += par ? notation.par_separator : notation.times_separator;
    first = false;
    write_structure(out, e, notation);
  }
  out += par ? notation.par_close : notation.times_close;
}

}  // namespace Types
