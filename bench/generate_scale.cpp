// The workloads at scale: balanced proofs and their near-misses, and the long derivations.
#include <random>
#include <string>
#include <utility>

#include "bench/generate.h"

namespace Bench {

using Kind = Formula::Kind;

// The pairs left after each premise's first pair go one by one to a premise drawn at random.
std::vector<int> balanced_sizes(int atoms, int premises, std::uint64_t seed) {
  std::vector<int> parts(static_cast<std::size_t>(premises), 2);
  std::mt19937_64 engine(seed);
  auto draw = [&](std::size_t n) { return static_cast<std::size_t>(engine() % n); };
  for (int pair = 0; pair < atoms / 2 - premises; ++pair) parts[draw(parts.size())] += 2;
  if (atoms % 2) parts[draw(parts.size())]++;
  return parts;
}

Formula balanced_proof(int atoms, int names, std::uint64_t seed) { return derivable(atoms, names, seed, Sizes::Balanced); }

Formula balanced_near_miss(int atoms, int names, std::uint64_t seed) { return near_miss(atoms, names, seed, Sizes::Balanced); }

Formula ones_chain(int depth) {
  Formula f = atom("1");
  for (int level = 0; level < depth; ++level) f = nest_pair(Kind::Times, atom("1"), std::move(f));
  return f;
}

Formula wide_par(int pairs) {
  Formula par{Kind::Par, "", {}}, times{Kind::Times, "", {}};
  for (int i = 0; i < pairs; ++i) {
    par.elements.push_back(atom("x" + std::to_string(i)));
    times.elements.push_back(neg_atom("x" + std::to_string(i)));
  }
  par.elements.push_back(std::move(times));
  return par;
}

}  // namespace Bench
