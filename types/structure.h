#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "types/list.h"

namespace Types {

enum class Kind : std::uint8_t { NegAtom, Atom, Par, Times };  // this order is part of the structural order

// What normalising would find to do somewhere in a structure: a set of these bits.
enum Shape : unsigned {
  shape_singleton = 1,       // a compound with exactly one element
  shape_par_in_par = 2,      // a par that is an element of a par
  shape_times_in_times = 4,  // a times that is an element of a times
  shape_unsorted = 8,        // a list out of ascending structural order
};

// An immutable MLL structure: a shared, reference-counted tree node with its hash, size and shape
// cached. Copying a Structure copies one pointer; subtrees are shared between all values that hold
// them. The reference count is not atomic: a structure belongs to the one thread that runs the dialogue.
class Structure {
 public:
  static Structure neg_atom(std::string name);                            // -name
  static Structure atom(std::string name);                                // name, the units 1 and bot included
  static Structure par(std::vector<Structure> elements);                  // [ e1 | ... | en ]
  static Structure times(std::vector<Structure> elements);                // ( e1 * ... * en )
  static Structure compound(Kind kind, std::vector<Structure> elements);  // par or times by kind
  static Structure compound(Kind kind, List elements);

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
  const List& elements() const;                        // empty for atoms
  std::size_t hash() const;                            // computed once, then cached
  // Equal for structures equal but for the order of their lists: a sorted result's hash, told from
  // the parts it is made of without sorting. Cached per chunk of each list.
  std::size_t unordered_hash() const;
  std::size_t size() const;                            // number of nodes, computed once with the hash
  unsigned shape() const;                              // the Shape bits of the whole structure, cached
  bool same_node(const Structure& other) const;        // pointer identity: shared, hence equal
  bool is_unique() const;                              // this value is the node's only holder
  // The elements of a compound whose only holder this is, moved out: the value is spent. Lets a
  // rewrite reuse the list of a structure it has just built instead of copying it.
  List take_elements();

  struct Node;

 private:
  friend class List;
  explicit Structure(Node* node) : m_node(node) {}
  static void release(Node* node);  // frees the nodes whose last holder went, without recursion
  void measure() const;             // computes and caches the hash and size of a compound
  Node* m_node;
};

struct Structure::Node {
  explicit Node(Kind kind);
  ~Node();
  std::size_t refs = 1;
  mutable std::size_t hash = 0;  // 0 until first asked, for compounds: many rewritten lists are never compared
  mutable std::size_t size = 0;
  Kind kind;
  mutable std::uint8_t shape = 0;  // Shape bits, with shape_known once computed
  static constexpr std::uint8_t shape_known = 0x80;
  union {
    std::string name;  // for atoms
    List elements;     // for compounds
  };
};

inline const std::string no_name;  // the name of a compound
inline const List no_elements{};   // the elements of an atom

// A chunk: its header, then its elements in the same allocation.
struct List::Chunk {
  std::uint32_t refs;
  std::uint32_t size;
  mutable std::uint8_t known = 0;  // which of the caches below are filled
  mutable std::uint8_t shape = 0;  // the elements' shapes, together
  mutable bool is_sorted = false;  // its own elements in order
  mutable bool is_uniform = false; // its elements all equal
  std::uint8_t kinds;              // bit 1 << kind for each kind among the elements
  mutable std::uint64_t hash = 0;  // polynomial over the elements' hashes
  mutable std::size_t nodes = 0;
  mutable std::uint64_t unordered_sum = 0;  // the sum of the elements' unordered hashes, wrapping
  struct Text {                    // the written form of a chunk of atoms, with separators
    const void* key;               // the notation and kind it was written in
    std::string text;
  };
  mutable Text* text = nullptr;

  Structure* data() { return reinterpret_cast<Structure*>(this + 1); }
  const Structure* data() const { return reinterpret_cast<const Structure*>(this + 1); }
  const Structure* begin() const { return data(); }
  const Structure* end() const { return data() + size; }

  static Chunk* make(std::size_t size);  // room for `size` elements, to be constructed by the caller
  void measure() const;                  // fills hash and nodes
  void survey() const;                   // fills shape, is_sorted and is_uniform
  void sum_unordered() const;            // fills unordered_sum
  static constexpr std::uint8_t measured = 1, surveyed = 2, summed = 4;
};

class List::iterator {  // walks a list chunk by chunk
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Structure;
  using difference_type = std::ptrdiff_t;
  using pointer = const Structure*;
  using reference = const Structure&;

  iterator() = default;
  reference operator*() const { return *m_at; }
  pointer operator->() const { return m_at; }
  iterator& operator++() {
    if (++m_at == m_stop && m_entry + 1 != m_last) {
      ++m_entry;
      m_at = m_entry->chunk->begin();
      m_stop = m_entry->chunk->end();
    }
    return *this;
  }
  iterator operator++(int) {
    iterator old = *this;
    ++*this;
    return old;
  }
  friend bool operator==(const iterator& a, const iterator& b) { return a.m_at == b.m_at; }

 private:
  friend class List;
  const Entry* m_entry = nullptr;
  const Entry* m_last = nullptr;  // one past the last entry
  const Structure* m_at = nullptr;
  const Structure* m_stop = nullptr;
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
inline const std::string& Structure::name() const { return is_atom() ? m_node->name : no_name; }
inline const List& Structure::elements() const { return is_compound() ? m_node->elements : no_elements; }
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

// The units: 1 and bot are atoms by these names, and -bot is bot negated.
inline constexpr std::string_view one_name = "1";
inline constexpr std::string_view bot_name = "bot";

inline bool is_unit_name(std::string_view name) { return name == one_name || name == bot_name; }  // 1 or bot
inline bool is_one(const Structure& s) { return s.is_atom_named(one_name); }                      // the atom 1
inline bool is_bot(const Structure& s) { return s.is_atom_named(bot_name); }                      // the atom bot
inline bool is_negated_bot(const Structure& s) { return s.kind() == Kind::NegAtom && s.name() == bot_name; }  // -bot
inline Structure one() { return Structure::atom(std::string(one_name)); }  // a new atom 1
inline Structure bot() { return Structure::atom(std::string(bot_name)); }  // a new atom bot

inline const Structure& List::operator[](std::size_t i) const {
  if (m_count == 1) return m_one.chunk->data()[i];
  std::size_t c = chunk_at(i);
  return m_many[c].chunk->data()[i - (m_many[c].end - m_many[c].chunk->size)];
}
inline const Structure& List::front() const { return *entries()[0].chunk->begin(); }
inline const Structure& List::back() const { return entries()[m_count - 1].chunk->end()[-1]; }
inline List::iterator List::begin() const {
  iterator it;
  if (m_count == 0) return it;
  it.m_entry = entries();
  it.m_last = it.m_entry + m_count;
  it.m_at = it.m_entry->chunk->begin();
  it.m_stop = it.m_entry->chunk->end();
  return it;
}
inline List::iterator List::end() const {
  iterator it;
  if (m_count == 0) return it;
  it.m_entry = entries() + m_count - 1;
  it.m_last = it.m_entry + 1;
  it.m_at = it.m_stop = it.m_entry->chunk->end();
  return it;
}

bool structural_equal(const Structure& a, const Structure& b);  // same kind, names and elements in order
int structural_compare(const Structure& a, const Structure& b);  // <0, 0, >0: kind, names bytewise, lists lexicographically

inline bool operator==(const Structure& a, const Structure& b) { return structural_equal(a, b); }
inline std::strong_ordering operator<=>(const Structure& a, const Structure& b) {
  return structural_compare(a, b) <=> 0;
}

// A structure equal to s that shares no node with it, made for another thread: it reads only what
// never changes in s (kinds, names and lists), so the thread that owns s may go on with it meanwhile,
// as long as s is held. Without recursion: a chain nested many thousands deep costs its size.
Structure unshared_copy(const Structure& s);

// The unordered hash of a compound of this kind whose `count` elements' unordered hashes add up to
// `sum` (wrapping): what Structure::unordered_hash() gives, for a compound not made.
std::size_t unordered_hash_of(Kind kind, std::uint64_t sum, std::size_t count);

struct Structure_hash {  // the cached hash, for unordered containers
  std::size_t operator()(const Structure& s) const { return s.hash(); }
};

}  // namespace Types
