#pragma once
// What the files implementing List share: the hash arithmetic, the order and chunk release.
#include <cstdint>

#include "types/structure.h"

namespace Types::list_detail {

constexpr std::size_t capacity = List::chunk_capacity;

// The polynomial hash of a list works modulo the Mersenne prime 2^61 - 1, so that the hash of two
// pieces joined is computed from the pieces' own: h(a b) = h(a) * base^|b| + h(b).
constexpr std::uint64_t modulus = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t base = 0x1f2e3d4c5b6a798ULL % modulus;

inline std::uint64_t reduce(std::uint64_t x) {
  x = (x & modulus) + (x >> 61);
  return x >= modulus ? x - modulus : x;
}

inline std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
  unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return reduce(reduce(static_cast<std::uint64_t>(p & modulus)) + static_cast<std::uint64_t>(p >> 61));
}

inline std::uint64_t add(std::uint64_t a, std::uint64_t b) { return reduce(a + b); }

inline bool before(const Structure& a, const Structure& b) { return structural_compare(a, b) < 0; }

void unref(List::Chunk* c);  // lets go of one reference, freeing the chunk with the last

}  // namespace Types::list_detail
