#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace Types {

enum class Kind : std::uint8_t { NegAtom, Atom, Par, Times };  // this order is part of the structural order

// What normalising would find to do somewhere in a structure: a set of these bits.
enum Shape : unsigned {
  shape_singleton = 1,       // a compound with exactly one element
  shape_par_in_par = 2,      // a par that is an element of a par
  shape_times_in_times = 4,  // a times that is an element of a times
  shape_unsorted = 8,        // a list out of ascending structural order
};

class Structure;

// The elements of a compound: an immutable sequence held in shared chunks of at most
// chunk_capacity elements. A list made from another by an edit, a slice or a merge shares every
// chunk it does not change, and each chunk caches its hash, its shape and its printed text.
class List {
 public:
  static constexpr std::size_t chunk_capacity = 64;
  struct Chunk;
  struct Entry {  // a chunk and the position in the list just past its last element
    Chunk* chunk;
    std::size_t end;
  };
  class iterator;

  List() = default;
  explicit List(std::vector<Structure> elements);
  List(const List& other);
  List(List&& other) noexcept;
  List& operator=(const List& other);
  List& operator=(List&& other) noexcept;
  ~List();

  std::size_t size() const { return m_count == 0 ? 0 : entries()[m_count - 1].end; }
  bool empty() const { return m_count == 0; }
  const Structure& operator[](std::size_t i) const;  // finds the chunk by binary search
  const Structure& front() const;
  const Structure& back() const;
  iterator begin() const;
  iterator end() const;
  std::vector<Structure> to_vector() const;
  operator std::vector<Structure>() const;  // to_vector()

  std::size_t chunk_count() const { return m_count; }
  const Entry* entries() const { return m_count == 1 ? &m_one : m_many; }
  const Chunk& chunk(std::size_t c) const { return *entries()[c].chunk; }
  std::size_t chunk_start(std::size_t c) const { return c == 0 ? 0 : entries()[c - 1].end; }
  std::size_t chunk_at(std::size_t i) const;  // the index of the chunk holding position i

  List replaced(std::size_t i, Structure x) const;         // x in place of the element at i
  List erased(std::size_t i) const;                        // without the element at i
  List slice(std::size_t from, std::size_t to) const;      // the elements from `from` up to `to`
  List merged(const List& later) const;                    // both sorted: one sorted list, ours first on ties
  List sorted() const;                                     // ascending structural order, stably

  std::uint64_t hash() const;  // polynomial in the elements' hashes: equal for equal lists, however chunked
  std::size_t nodes() const;   // the nodes of all elements
  unsigned shape() const;      // the shapes of all elements, together
  unsigned kinds() const;      // bit 1 << kind for each kind among the elements
  bool is_sorted() const;      // the elements in ascending structural order

 private:
  friend class List_builder;
  friend class Structure;
  struct Run {  // the elements of a sorted list from `from` up to `to`
    const List* list;
    std::size_t from, to;
  };
  static List merge_runs_of(std::vector<Run> runs);
  void adopt(const std::vector<Entry>& entries);  // holds these chunks, whose references it takes over
  void drop();                                    // lets go of every chunk
  std::size_t m_count = 0;  // chunks
  union {
    Entry m_one{};   // the only chunk, when there is one
    Entry* m_many;   // the chunks, when there are two or more
  };
};

// Builds a list from elements and from slices of other lists, sharing their whole chunks. Two
// neighbouring chunks that would fit in one are made one, so chunks stay about half full at least.
class List_builder {
 public:
  void push(Structure e);
  void append(const List& list);                                      // every element, chunks shared
  void append(const List& list, std::size_t from, std::size_t to);   // a slice
  void append_chunk(List::Chunk* chunk);
  std::size_t size() const { return m_size; }
  List finish();

 private:
  void flush();                            // the pending elements become a chunk
  void add(List::Chunk* chunk);            // takes one reference
  std::vector<List::Entry> m_entries;
  std::vector<Structure> m_pending;
  std::size_t m_size = 0;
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
  std::uint8_t kinds;              // bit 1 << kind for each kind among the elements
  mutable std::uint64_t hash = 0;  // polynomial over the elements' hashes
  mutable std::size_t nodes = 0;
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
  void survey() const;                   // fills shape and is_sorted
  static constexpr std::uint8_t measured = 1, surveyed = 2;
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

struct Structure_hash {  // the cached hash, for unordered containers
  std::size_t operator()(const Structure& s) const { return s.hash(); }
};

}  // namespace Types
