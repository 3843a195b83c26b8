#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/generate.h"

namespace Bench {

// One row of prove_bench's table: a kind of workload at one size.
struct Row {
  std::string kind;
  int atoms;
  int names;                // the pool the generator draws names from
  double limit_factor;      // times LIMIT
  bool batch;               // also one process for the lot
  int least_samples;        // the row takes at least this many, whatever SAMPLES says
  std::function<Formula(std::uint64_t seed)> make;
  std::vector<int> picked = {};  // when not empty: these samples of the kind `make` draws from, whatever SAMPLES says
  std::string source = {};       // and that kind's name, for their seeds
  std::vector<std::string> options = {};  // given to `quillet prove` before the structure
  bool needs_derivation = false;          // decided only with the derivation (options --json)
};

std::uint64_t seed_of(const std::string& kind, int atoms, int index);  // the seed of a row's sample, the same everywhere
std::vector<Row> scale_rows();  // balanced proofs, their near-misses, the deep identity, the long derivations
// The failures of the scale generators' claims on small sizes (prove_bench --check); the derivable
// structures they build are added to `derivable`, for the search to decide.
int check_scale(std::vector<std::string>& derivable);

}  // namespace Bench
