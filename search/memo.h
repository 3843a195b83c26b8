#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "search/formulas.h"

namespace Prove {

struct Split {                           // how a provable sequent with a times is proved
  Id focus;                              // the times taken apart
  std::vector<std::vector<Id>> takes;    // per element of the focus, in its order: what it takes of the rest
};

struct Known {  // what is remembered of a sequent decided
  bool provable;
  bool split_found;  // a sequent proved by its proof net alone has its split found when asked for
  Split split;
};

// The verdicts reached, by sorted sequent, with the winning split of every provable one, and about
// the bytes they take.
class Memo {
 public:
  const Known* find(const Sequent& sequent) const {
    auto at = m_known.find(sequent);
    return at == m_known.end() ? nullptr : &at->second;
  }
  // The verdict kept, its bytes counted; one already there stays unless `replace`.
  const Known& remember(const Sequent& sequent, Known verdict, bool replace);
  // Forgets every verdict when they take more than `memory` bytes.
  void fit(std::size_t memory) {
    if (m_bytes > memory) m_known.clear(), m_bytes = 0;
  }

 private:
  std::unordered_map<Sequent, Known, Key_hash> m_known;
  std::size_t m_bytes = 0;  // about: keys, splits and the table's own
};

}  // namespace Prove
