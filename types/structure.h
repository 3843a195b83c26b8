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
  std::size_t hash() const;                            // computed once, then cached
  std::size_t size() const;                            // number of nodes, computed once with the hash
  bool same_node(const Structure& other) const;        // pointer identity: shared, hence equal
  bool is_unique() const;                              // this value is the node's only holder
  // The elements of a compound whose only holder this is, moved out: the value is spent. Lets a
  // rewrite reuse the list of a structure it has just built instead of copying it.
  std::vector<Structure> take_elements();

 private:
  struct Node;
  explicit Structure(Node* node) : m_node(node) {}
  static void release(Node* node);  // frees the nodes whose last holder went, without recursion
  void measure() const;             // computes and caches the hash and size of a compound
  Node* m_node;
};

struct Structure::Node {
  std::size_t refs;
  mutable std::size_t hash;  // 0 until first asked, for compounds: many rewritten lists are never compared
  mutable std::size_t size;
  Kind kind;
  std::string name;
  std::vector<Structure> elements;
};

inline Structure::Structure(const Structure& other) noexcept : m_node(other.m_node) { ++m_node->refs; }
inline Structure::Structure(Structure&& other) noexcept : m_node(other.m_node) { other.m_node = nullptr; }
inline Structure::~Structure() {
  if (m_node && --m_node->refs == 0) release(m_node);
}
inline Kind Structure::kind() const { return m_node->kind; }
inline bool Structure::is_atom() const { return m_node->kind <= Kind::Atom; }
inline bool Structure::is_compound() const { return m_node->kind >= Kind::Par; }
inline bool Structure::is_atom_named(std::string_view name) const {
  return m_node->kind == Kind::Atom && m_node->name == name;
}
inline const std::string& Structure::name() const { return m_node->name; }
inline const std::vector<Structure>& Structure::elements() const { return m_node->elements; }
inline std::size_t Structure::hash() const {
  if (m_node->hash == 0) measure();
  return m_node->hash;
}
inline std::size_t Structure::size() const {
  if (m_node->hash == 0) measure();
  return m_node->size;
}
inline bool Structure::same_node(const Structure& other) const { return m_node == other.m_node; }
inline bool Structure::is_unique() const { return m_node->refs == 1; }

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
