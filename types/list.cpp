// The list itself: its lifetime, positions, edits that share chunks, and what it knows of its elements.
#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "types/list_detail.h"

namespace Types {

using namespace list_detail;

namespace {

// base^0 up to base^capacity: what a chunk's hash is multiplied by when another follows it.
const std::array<std::uint64_t, capacity + 1> powers = [] {
  // The array has capacity + 1 entries because a full chunk of 64 elements is looked up at
  // powers[64].
  std::array<std::uint64_t, capacity + 1> p{1};
  for (std::size_t k = 1; k <= capacity; ++k) p[k] = multiply(p[k - 1], base);
  return p;
}();

}  // namespace

List::List(std::vector<Structure> elements) {
  List_builder out;
  for (Structure& e : elements) out.push(std::move(e));
  *this = out.finish();
}

List::List(const List& other) : m_count(0) {
  std::vector<Entry> copy(other.entries(), other.entries() + other.m_count);
  // adopt takes references over without counting them, so they are counted here first.
  for (Entry& e : copy) ++e.chunk->refs;
  adopt(copy);
}

List::List(List&& other) noexcept : m_count(other.m_count) {
  if (m_count == 1)
    m_one = other.m_one;
  else
    m_many = other.m_many;
  // The chunks changed hands with their counts untouched; a count of 0 keeps other's destructor
  // from releasing them.
  other.m_count = 0;
}

List& List::operator=(const List& other) {
  // The copy takes its references before the old ones are dropped, so a chunk held by both lists
  // is not freed in between.
  if (this != &other) *this = List(other);
  return *this;
}

List& List::operator=(List&& other) noexcept {
  if (this != &other) {
    drop();
    m_count = other.m_count;
    if (m_count == 1)
      m_one = other.m_one;
    else
      m_many = other.m_many;
    other.m_count = 0;
  }
  return *this;
}

List::~List() { drop(); }

void List::adopt(const std::vector<Entry>& entries) {
  drop();
  m_count = entries.size();
  if (m_count == 1) {
    m_one = entries[0];
  } else if (m_count > 1) {
    m_many = new Entry[m_count];
    std::copy(entries.begin(), entries.end(), m_many);
  }
}

void List::drop() {
  const Entry* all = entries();
  for (std::size_t c = 0; c < m_count; ++c) unref(all[c].chunk);
  // adopt allocates an array only for two or more entries; a single one lies in the list itself.
  if (m_count > 1) delete[] m_many;
  m_count = 0;
}

std::size_t List::chunk_at(std::size_t i) const {
  if (m_count == 1) return 0;
  // Finds the first chunk whose end is above i: with ends 64 and 100, position 63 gives chunk 0
  // and position 64 gives chunk 1.
  const Entry* found = std::upper_bound(m_many, m_many + m_count, i, [](std::size_t i, const Entry& e) { return i < e.end; });
  return static_cast<std::size_t>(found - m_many);
}

std::vector<Structure> List::to_vector() const { return std::vector<Structure>(begin(), end()); }

List::operator std::vector<Structure>() const { return to_vector(); }

// With chunk ends 64 and 100 and i = 70, the first chunk is shared, while positions 64 to 99 are
// pushed one by one, x standing in for 70, into a new chunk of 36.
List List::replaced(std::size_t i, Structure x) const {
  List_builder out;
  out.append(*this, 0, i);
  out.push(std::move(x));
  out.append(*this, i + 1, size());
  return out.finish();
}

List List::erased(std::size_t i) const {
  List_builder out;
  out.append(*this, 0, i);
  out.append(*this, i + 1, size());
  return out.finish();
}

List List::slice(std::size_t from, std::size_t to) const {
  List_builder out;
  out.append(*this, from, to);
  return out.finish();
}

std::uint64_t List::hash() const {
  std::uint64_t h = 0;
  for (std::size_t c = 0; c < m_count; ++c) {
    const Chunk& chunk = this->chunk(c);
    if (!(chunk.known & Chunk::measured)) chunk.measure();
    // Shifts what came before by the chunk's length: chunks [a b] and [c] give (a * base + b) *
    // base + c, the same as one chunk [a b c].
    h = add(multiply(h, powers[chunk.size]), chunk.hash);
  }
  return h;
}

std::size_t List::nodes() const {
  std::size_t n = 0;
  for (std::size_t c = 0; c < m_count; ++c) {
    const Chunk& chunk = this->chunk(c);
    if (!(chunk.known & Chunk::measured)) chunk.measure();
    n += chunk.nodes;
  }
  return n;
}

std::uint64_t List::unordered_sum() const {
  std::uint64_t sum = 0;
  for (std::size_t c = 0; c < m_count; ++c) {
    const Chunk& chunk = this->chunk(c);
    if (!(chunk.known & Chunk::summed)) chunk.sum_unordered();
    sum += chunk.unordered_sum;
  }
  return sum;
}

unsigned List::shape() const {
  unsigned s = 0;
  for (std::size_t c = 0; c < m_count; ++c) {
    chunk(c).survey();
    s |= chunk(c).shape;
  }
  return s;
}

unsigned List::kinds() const {
  unsigned k = 0;
  for (std::size_t c = 0; c < m_count; ++c) k |= chunk(c).kinds;
  return k;
}

bool List::is_sorted() const {
  for (std::size_t c = 0; c < m_count; ++c) {
    chunk(c).survey();
    if (!chunk(c).is_sorted) return false;
    // Chunks in order by themselves may still clash at a border, so the first element is compared
    // with the last of the chunk before; equal ones pass.
    if (c > 0 && before(chunk(c).data()[0], chunk(c - 1).end()[-1])) return false;
  }
  return true;
}

}  // namespace Types
