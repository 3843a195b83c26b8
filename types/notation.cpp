#include "types/notation.h"

namespace Types {

namespace {

// The elements of a chunk with the separator between them. A chunk of atoms keeps its text, so a
// listing that writes a chunk in thousands of results builds it once and copies it after.
void write_chunk(std::string& out, const List::Chunk& chunk, const std::string_view& separator, const Notation& notation) {
  bool atoms_only = (chunk.kinds >> static_cast<unsigned>(Kind::Par)) == 0;
  const void* key = &separator;  // a member of the notation: one key for each notation and kind
  if (atoms_only && chunk.text && chunk.text->key == key) {
    out += chunk.text->text;
    return;
  }
  std::size_t start = out.size();
  bool first = true;
  for (const Structure& e : chunk) {
    if (!first) out += separator;
    first = false;
    write_structure(out, e, notation);
  }
  if (atoms_only && !chunk.text) chunk.text = new List::Chunk::Text{key, std::string(out, start)};
}

}  // namespace

void write_structure(std::string& out, const Structure& s, const Notation& notation) {
  if (s.is_atom()) return notation.atom(out, s);
  bool par = s.kind() == Kind::Par;
  const std::string_view& separator = par ? notation.par_separator : notation.times_separator;
  out += par ? notation.par_open : notation.times_open;
  const List& list = s.elements();
  for (std::size_t c = 0; c < list.chunk_count(); ++c) {
    if (c > 0) out += separator;
    write_chunk(out, list.chunk(c), separator, notation);
  }
  out += par ? notation.par_close : notation.times_close;
}

}  // namespace Types
