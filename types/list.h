#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Types {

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
  std::uint64_t unordered_sum() const;  // the elements' unordered hashes added up, wrapping: the order forgotten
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

}  // namespace Types
