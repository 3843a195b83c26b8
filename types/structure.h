#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Types {

enum class Kind : std::uint8_t { NegAtom, Atom, Par, Times };  // this order is part of the structural order

// An immutable MLL structure: a shared, reference-counted tree node with its hash and size cached.
// Copying a Structure copies one pointer; subtrees are shared between all values that hold them.
// The reference count is not atomic: a structure belongs to the one thread that runs the dialogue.
class Structure {
 public:
  static Structure neg_atom(std::string name);                       // -name
  static Structure atom(std::string name);                           // name, the units 1 and bot included
  static Structure par(std::vector<Structure> elements);             // [ e1 | ... | en ]
  static Structure times(std::vector<Structure> elements);           // ( e1 * ... * en )
  static Structure compound(Kind kind, std::vector<Structure> elements);  // par or times by kind

  Structure();  // the atom with the empty name
  Structure(const Structure& other) noexcept;
  Structure(Structure&& other) noexcept;
  Structure& operator=(const Structure& other) noexcept;
  Structure& operator=(Structure&& other) noexcept;
  ~Structure();

  Kind kind() const;
  bool is_atom() const;                                // NegAtom or Atom
  bool is_compound() const;                            // Par or Times
  bool is_atom_named(std::string_view name) const;     // an Atom (not NegAtom) with this name
  const std::string& name() const;                     // empty for compounds
  const std::vector<Structure>& elements() const;      // empty for atoms
  std::size_t hash() const;                            // cached at construction
  std::size_t size() const;                            // number of nodes, cached at construction
  bool same_node(const Structure& other) const;        // pointer identity: shared, hence equal

 private:
  struct Node;
  explicit Structure(Node* node);
  static void release(Node* node);
  Node* m_node;
};

bool structural_equal(const Structure& a, const Structure& b);  // same kind, names and elements in order
int structural_compare(const Structure& a, const Structure& b);  // <0, 0, >0: kind, names bytewise, lists lexicographically

inline bool operator==(const Structure& a, const Structure& b) { return structural_equal(a, b); }
inline std::strong_ordering operator<=>(const Structure& a, const Structure& b) {
  return structural_compare(a, b) <=> 0;
}

struct Structure_hash {  // the cached hash, for unordered containers
  std::size_t operator()(const Structure& s) const { return s.hash(); }
};

}  // namespace Types
