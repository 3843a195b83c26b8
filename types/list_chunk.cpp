// Chunk storage: making, measuring and releasing chunks, and the builder that fills them.
#include <algorithm>
#include <new>
#include <utility>

#include "types/list_detail.h"

namespace Types {

using namespace list_detail;

namespace {

// A chunk holding copies of the elements from `first` to `last`.
template <class It>
List::Chunk* chunk_of(It first, It last) {
  List::Chunk* c = List::Chunk::make(static_cast<std::size_t>(std::distance(first, last)));
  Structure* out = c->data();
  for (; first != last; ++first, ++out) {
    new (out) Structure(*first);
    c->kinds |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(first->kind()));
  }
  return c;
}

}  // namespace

namespace list_detail {

// The elements lie behind the chunk's header in one raw allocation, so they are destroyed by hand
// while size can still be read, then the cached text and the header, and the memory goes back
// last.
void unref(List::Chunk* c) {
  if (--c->refs != 0) return;
  for (std::uint32_t k = 0; k < c->size; ++k) c->data()[k].~Structure();
  delete c->text;
  c->~Chunk();
  ::operator delete(c);
}

}  // namespace list_detail

// Leaves room for the elements but constructs none: the caller must construct all `size` of them,
// since unref destroys that many, and fill in kinds. The one reference belongs to the caller.
List::Chunk* List::Chunk::make(std::size_t size) {
  void* memory = ::operator new(sizeof(Chunk) + size * sizeof(Structure));
  Chunk* c = new (memory) Chunk{};
  c->refs = 1;
  c->size = static_cast<std::uint32_t>(size);
  c->kinds = 0;
  return c;
}

void List::Chunk::measure() const {
  std::uint64_t h = 0;
  std::size_t n = 0;
  for (const Structure& e : *this) {
    // Element hashes are reduced first because the arithmetic works below the modulus; a, b, c
    // give a * base^2 + b * base + c.
    h = add(multiply(h, base), reduce(e.hash()));
    n += e.size();
  }
  hash = h;
  nodes = n;
  known |= measured;
}

void List::Chunk::sum_unordered() const {
  std::uint64_t sum = 0;
  for (const Structure& e : *this) sum += e.unordered_hash();
  unordered_sum = sum;
  known |= summed;
}

void List::Chunk::survey() const {
  if (known & surveyed) return;
  unsigned s = 0;
  bool in_order = true, all_equal = true;
  for (std::uint32_t k = 0; k < size; ++k) {
    s |= data()[k].shape();
    // Once both flags have fallen the comparisons stop, but the loop runs on because shape needs
    // every element. A chunk of one element counts as sorted and uniform.
    if (k == 0 || !(in_order || all_equal)) continue;
    int c = structural_compare(data()[k], data()[k - 1]);
    in_order = in_order && c >= 0;
    all_equal = all_equal && c == 0;
  }
  shape = static_cast<std::uint8_t>(s);
  is_sorted = in_order;
  is_uniform = all_equal;
  known |= surveyed;
}

void List_builder::push(Structure e) {
  m_pending.push_back(std::move(e));
  ++m_size;
  if (m_pending.size() == capacity) flush();
}

void List_builder::append(const List& list) { append(list, 0, list.size()); }

void List_builder::append(const List& list, std::size_t from, std::size_t to) {
  if (from >= to) return;
  if (m_entries.capacity() == 0) m_entries.reserve(list.chunk_count() + 2);  // most builds copy one list
  for (std::size_t c = list.chunk_at(from); c < list.chunk_count() && list.chunk_start(c) < to; ++c) {
    std::size_t start = list.chunk_start(c), end = list.entries()[c].end;
    // Only a chunk wholly inside the slice is passed on as it is. From 10 to 100 over ends 64 and
    // 128, both are cut: 54 elements are pushed, then 36, which fill one chunk of 64 and leave 26
    // pending.
    if (from <= start && end <= to) {
      append_chunk(list.entries()[c].chunk);
      continue;
    }
    const Structure* data = list.chunk(c).data();
    for (std::size_t k = std::max(from, start); k < std::min(to, end); ++k) push(data[k - start]);
  }
}

// A chunk that fits beside the pending elements is copied, and push counts its elements. Otherwise
// the pending ones are flushed first to keep the order, and the builder takes its own reference.
void List_builder::append_chunk(List::Chunk* chunk) {
  if (!m_pending.empty() && m_pending.size() + chunk->size <= capacity) {
    for (const Structure& e : *chunk) push(e);
    return;
  }
  flush();
  ++chunk->refs;
  m_size += chunk->size;
  add(chunk);
}

void List_builder::flush() {
  if (m_pending.empty()) return;
  List::Chunk* c = List::Chunk::make(m_pending.size());
  Structure* out = c->data();
  for (Structure& e : m_pending) {
    c->kinds |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(e.kind()));
    new (out++) Structure(std::move(e));
  }
  m_pending.clear();
  add(c);
}

void List_builder::add(List::Chunk* chunk) {
  // Joins the new chunk to the last one when both fit, so two neighbours always hold more than 64
  // together. The joined chunk is a fresh copy, since other lists may hold the old ones; only the
  // builder's references to those are released.
  if (!m_entries.empty() && m_entries.back().chunk->size + chunk->size <= capacity) {
    List::Chunk* last = m_entries.back().chunk;
    std::vector<Structure> both(last->begin(), last->end());
    both.insert(both.end(), chunk->begin(), chunk->end());
    m_entries.back().chunk = chunk_of(both.begin(), both.end());
    unref(last);
    unref(chunk);
    return;
  }
  m_entries.push_back({chunk, 0});
}

List List_builder::finish() {
  flush();
  std::size_t end = 0;
  // Ends are summed only now because add may still have replaced the last chunk with a larger one.
  for (List::Entry& e : m_entries) e.end = end += e.chunk->size;
  List list;
  list.adopt(m_entries);
  // The list now owns these references, so the entries are forgotten without unref.
  m_entries.clear();
  m_size = 0;
  return list;
}

}  // namespace Types
