#include <algorithm>
#include <new>
#include <utility>

#include "types/structure.h"

namespace Types {

namespace {

constexpr std::size_t capacity = List::chunk_capacity;

// The polynomial hash of a list works modulo the Mersenne prime 2^61 - 1, so that the hash of two
// pieces joined is computed from the pieces' own: h(a b) = h(a) * base^|b| + h(b).
constexpr std::uint64_t modulus = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t base = 0x1f2e3d4c5b6a798ULL % modulus;

std::uint64_t reduce(std::uint64_t x) {
  x = (x & modulus) + (x >> 61);
  return x >= modulus ? x - modulus : x;
}

std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
  unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return reduce(reduce(static_cast<std::uint64_t>(p & modulus)) + static_cast<std::uint64_t>(p >> 61));
}

std::uint64_t add(std::uint64_t a, std::uint64_t b) { return reduce(a + b); }

bool before(const Structure& a, const Structure& b) { return structural_compare(a, b) < 0; }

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

void unref(List::Chunk* c) {
  if (--c->refs != 0) return;
  for (std::uint32_t k = 0; k < c->size; ++k) c->data()[k].~Structure();
  delete c->text;
  c->~Chunk();
  ::operator delete(c);
}

// Reads a list at positions that mostly move forward: the chunk last read is remembered.
class Reader {
 public:
  explicit Reader(const List& list) : m_list(list) {}
  const Structure& operator[](std::size_t i) {
    if (i < m_start || i >= m_end) {
      m_chunk = m_list.chunk_at(i);
      m_start = m_list.chunk_start(m_chunk);
      m_end = m_list.entries()[m_chunk].end;
    }
    return m_list.chunk(m_chunk).data()[i - m_start];
  }

 private:
  const List& m_list;
  std::size_t m_chunk = 0, m_start = 0, m_end = 0;
};

// The first position from `from` up to n where `is_past` holds, n if none; `is_past` holds from some
// position on. Exponential search from `from`, then binary search: a long stretch costs its logarithm.
template <class Past>
std::size_t first_past(Reader& list, std::size_t from, std::size_t n, Past is_past) {
  if (from == n || is_past(list[from])) return from;
  std::size_t low = from, high = n, step = 1;  // is_past fails at low and holds at high (or high == n)
  while (low + step < n) {
    if (is_past(list[low + step])) {
      high = low + step;
      break;
    }
    low += step;
    step *= 2;
  }
  while (high - low > 1) {
    std::size_t mid = low + (high - low) / 2;
    (is_past(list[mid]) ? high : low) = mid;
  }
  return high;
}

// Where the ascending runs of a list begin, followed by its size. Chunks known to be in order are
// not looked into: only their borders are compared.
std::vector<std::size_t> runs_of(const List& list) {
  std::vector<std::size_t> runs{0};
  for (std::size_t c = 0; c < list.chunk_count(); ++c) {
    const List::Chunk& chunk = list.chunk(c);
    std::size_t start = list.chunk_start(c);
    if (c > 0 && before(chunk.data()[0], list.chunk(c - 1).end()[-1])) runs.push_back(start);
    chunk.survey();
    if (chunk.is_sorted) continue;
    for (std::size_t k = 1; k < chunk.size; ++k)
      if (before(chunk.data()[k], chunk.data()[k - 1])) runs.push_back(start + k);
  }
  runs.push_back(list.size());
  return runs;
}

// The stable merge of the runs of a plain vector, pairwise and bottom-up.
void merge_runs(std::vector<Structure>& list, std::vector<std::size_t> runs) {
  while (runs.size() > 2) {
    std::vector<std::size_t> merged{0};
    for (std::size_t r = 0; r + 2 < runs.size(); r += 2) {
      std::inplace_merge(list.begin() + static_cast<std::ptrdiff_t>(runs[r]),
                         list.begin() + static_cast<std::ptrdiff_t>(runs[r + 1]),
                         list.begin() + static_cast<std::ptrdiff_t>(runs[r + 2]), before);
      merged.push_back(runs[r + 2]);
    }
    if (runs.size() % 2 == 0) merged.push_back(runs.back());
    runs = std::move(merged);
  }
}

// Lists with more runs than this are sorted in a plain vector, where merging is cheapest per element.
constexpr std::size_t few_runs = 8;

}  // namespace

// The stable merge of a few sorted runs, in one pass: the run with the least head (the earliest on
// a tie) gives, found by galloping, all its elements that come before every other run's head (not
// after the heads of later runs), and they are taken as one slice, whole chunks shared.
List List::merge_runs_of(std::vector<Run> runs) {
  std::vector<Reader> read;
  for (const Run& r : runs) read.emplace_back(*r.list);
  auto head = [&](std::size_t r) -> const Structure& { return read[r][runs[r].from]; };
  List_builder out;
  for (;;) {
    std::size_t least = runs.size();
    for (std::size_t r = 0; r < runs.size(); ++r)
      if (runs[r].from < runs[r].to && (least == runs.size() || before(head(r), head(least)))) least = r;
    if (least == runs.size()) break;
    auto is_past = [&](const Structure& e) {
      for (std::size_t r = 0; r < runs.size(); ++r)
        if (r != least && runs[r].from < runs[r].to && (r < least ? !before(e, head(r)) : before(head(r), e))) return true;
      return false;
    };
    Run& run = runs[least];
    std::size_t end = first_past(read[least], run.from, run.to, is_past);
    out.append(*run.list, run.from, end);
    run.from = end;
  }
  return out.finish();
}

List::Chunk* List::Chunk::make(std::size_t size) {
  void* memory = ::operator new(sizeof(Chunk) + size * sizeof(Structure));
  Chunk* c = new (memory) Chunk{};
  c->refs = 1;
  c->size = static_cast<std::uint32_t>(size);
  c->kinds = 0;
  return c;
}

void List::Chunk::measure() const {
  std::uint64_t h = 0, p = 1;
  std::size_t n = 0;
  for (const Structure& e : *this) {
    h = add(multiply(h, base), reduce(e.hash()));
    p = multiply(p, base);
    n += e.size();
  }
  hash = h;
  power = p;
  nodes = n;
  known |= measured;
}

void List::Chunk::survey() const {
  if (known & surveyed) return;
  unsigned s = 0;
  bool in_order = true;
  for (std::uint32_t k = 0; k < size; ++k) {
    s |= data()[k].shape();
    if (k > 0 && in_order && before(data()[k], data()[k - 1])) in_order = false;
  }
  shape = static_cast<std::uint8_t>(s);
  is_sorted = in_order;
  known |= surveyed;
}

List::List(std::vector<Structure> elements) {
  List_builder out;
  for (Structure& e : elements) out.push(std::move(e));
  *this = out.finish();
}

List::List(const List& other) : m_count(0) {
  std::vector<Entry> copy(other.entries(), other.entries() + other.m_count);
  for (Entry& e : copy) ++e.chunk->refs;
  adopt(copy);
}

List::List(List&& other) noexcept : m_count(other.m_count) {
  if (m_count == 1)
    m_one = other.m_one;
  else
    m_many = other.m_many;
  other.m_count = 0;
}

List& List::operator=(const List& other) {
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
  if (m_count > 1) delete[] m_many;
  m_count = 0;
}

std::size_t List::chunk_at(std::size_t i) const {
  if (m_count == 1) return 0;
  const Entry* found = std::upper_bound(m_many, m_many + m_count, i, [](std::size_t i, const Entry& e) { return i < e.end; });
  return static_cast<std::size_t>(found - m_many);
}

std::vector<Structure> List::to_vector() const { return std::vector<Structure>(begin(), end()); }

List::operator std::vector<Structure>() const { return to_vector(); }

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

List List::merged(const List& later) const { return merge_runs_of({{this, 0, size()}, {&later, 0, later.size()}}); }

List List::sorted() const {
  std::vector<std::size_t> starts = runs_of(*this);
  if (starts.size() <= 2) return *this;
  if (starts.size() - 1 > few_runs) {
    std::vector<Structure> flat = to_vector();
    merge_runs(flat, std::move(starts));
    return List(std::move(flat));
  }
  std::vector<Run> runs;
  for (std::size_t r = 0; r + 1 < starts.size(); ++r) runs.push_back({this, starts[r], starts[r + 1]});
  return merge_runs_of(runs);
}

std::uint64_t List::hash() const {
  std::uint64_t h = 0;
  for (std::size_t c = 0; c < m_count; ++c) {
    const Chunk& chunk = this->chunk(c);
    if (!(chunk.known & Chunk::measured)) chunk.measure();
    h = add(multiply(h, chunk.power), chunk.hash);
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
    if (c > 0 && before(chunk(c).data()[0], chunk(c - 1).end()[-1])) return false;
  }
  return true;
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
    if (from <= start && end <= to) {
      append_chunk(list.entries()[c].chunk);
      continue;
    }
    const Structure* data = list.chunk(c).data();
    for (std::size_t k = std::max(from, start); k < std::min(to, end); ++k) push(data[k - start]);
  }
}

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
  for (List::Entry& e : m_entries) e.end = end += e.chunk->size;
  List list;
  list.adopt(m_entries);
  m_entries.clear();
  m_size = 0;
  return list;
}

}  // namespace Types
