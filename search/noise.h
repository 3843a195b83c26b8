#pragma once

#include <cstddef>
#include <cstdint>

namespace Prove {

// The one source of chance of the search: a seed, the way a search takes among equally good
// choices, and a stream of draws (xorshift64) from a state of its own. Quiet noise, that of the way
// a search alone takes, draws 0 and ranks nothing.
class Noise {
 public:
  Noise() = default;  // quiet
  Noise(std::uint64_t seed, std::uint64_t state, bool quiet) : m_seed(seed), m_state(state), m_quiet(quiet) {}

  std::uint64_t seed() const { return m_seed; }
  // Takes the way of another seed, its draws going on from where they are: quiet with seed 0.
  void reseed(std::uint64_t seed) { m_seed = seed, m_quiet = seed == 0; }
  std::uint64_t draw() {
    if (m_quiet) return 0;
    m_state ^= m_state << 13, m_state ^= m_state >> 7, m_state ^= m_state << 17;
    return m_state;
  }
  void skip(std::size_t draws) {  // as many draws, their values unused
    if (m_quiet) return;
    for (; draws > 0; --draws) draw();
  }
  // A value of the seed and `key` alone, whatever was drawn: 0 when quiet.
  std::uint64_t keyed(std::uint64_t key) const {
    if (m_quiet) return 0;
    std::uint64_t h = (key + 1) * 0x9e3779b97f4a7c15ULL ^ m_seed * 0xc2b2ae3d27d4eb4fULL;
    return (h ^ (h >> 31)) * 0x94d049bb133111ebULL;
  }

 private:
  std::uint64_t m_seed = 0;
  std::uint64_t m_state = 0;
  bool m_quiet = true;
};

}  // namespace Prove
