#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace Prove {

// The old values of the writes made since some mark, so that a search can go back to the state it
// had there instead of keeping a copy of it. The written places must stay where they are while their
// writes are kept.
class Trail {
 public:
  template <class T>
  void put(T& at, T value) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(std::uint32_t));
    if (at == value) return;
    Entry entry{&at, 0, sizeof(T)};
    std::memcpy(&entry.old, &at, sizeof(T));
    m_entries.push_back(entry);
    at = value;
  }

  std::size_t mark() const { return m_entries.size(); }

  void undo(std::size_t mark) {  // every place written since the mark holds its old value again
    while (m_entries.size() > mark) {
      const Entry& entry = m_entries.back();
      std::memcpy(entry.at, &entry.old, entry.size);
      m_entries.pop_back();
    }
  }

  void forget(std::size_t mark) {  // the writes since the mark are kept, and no longer undone
    if (m_entries.size() > mark) m_entries.resize(mark);
  }

 private:
  struct Entry {
    void* at;
    std::uint32_t old;
    std::uint32_t size;
  };
  std::vector<Entry> m_entries;
};

// A write on the trail, or a plain one without a trail.
template <class T>
void write(Trail* trail, T& at, T value) {
  if (trail)
    trail->put(at, value);
  else
    at = value;
}

}  // namespace Prove
