// Sorting and merging lists: by runs, galloping over long stretches, whole chunks shared.
#include <algorithm>
#include <utility>

#include "types/list_detail.h"

namespace Types {

using namespace list_detail;

namespace {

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

}  // namespace Types
