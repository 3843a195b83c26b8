/*
 * Files a verdict under its sequent in one hash lookup and adds its estimated bytes to the total
 * that fit() compares with its limit.
 */
#include "search/memo.h"

#include <utility>

namespace Prove {

const Known& Memo::remember(const Sequent& sequent, Known verdict, bool replace) {
  auto bytes = [](const Known& v) {
    std::size_t n = 0;
    for (const std::vector<Id>& take : v.split.takes) n += sizeof take + sizeof(Id) * take.size();
    return n;
  };
  auto [at, fresh] = m_known.try_emplace(sequent);
  // The verdict passed in is dropped here, and no bytes are counted for it.
  if (!fresh && !replace) return at->second;
  if (fresh) m_bytes += 96 + sizeof(Id) * sequent.size();  // a node, its key, a bucket
  m_bytes += bytes(verdict);
  at->second = std::move(verdict);
  return at->second;
}

}  // namespace Prove
