// The rows of the prover at scale: each limit, times LIMIT (1 s by default), is the one the target
// for its row names. The verdicts are timed with --brief; the chain of 1s and the wide par with the
// numbered derivation, --json.
#include <algorithm>
#include <cstdio>
#include <utility>

#include "bench/prove_rows.h"

namespace Bench {

namespace {

double balanced_limit(int atoms) { return atoms >= 4000 ? 30.0 : atoms >= 2000 ? 10.0 : atoms >= 1000 ? 2.0 : 1.0; }

// The balanced near-misses among the first 200 of each size that a 60 s run refuted (two
// processors, --brief): of 100 atoms it decided all, of 200 atoms it left 14 unknown.
const std::vector<std::pair<int, std::vector<int>>> refuted_balanced{
    {100, {1,   4,   8,   16,  18,  20,  21,  28,  31,  43,  48,  52,  58,  72,  77,  82,  93,  100, 102,
           104, 107, 111, 112, 126, 127, 128, 135, 148, 156, 160, 161, 171, 175, 185, 190, 192, 193}},
    {200, {13, 20, 52, 61, 75, 149}}};

}  // namespace

std::vector<Row> scale_rows() {
  std::vector<Row> all;
  for (bool six : {false, true})
    for (int n : {500, 1000, 2000, 4000}) {
      int names = six ? 6 : (n + 2) / 4;
      all.push_back({.kind = six ? "balanced-6" : "balanced", .atoms = n, .names = names, .limit_factor = balanced_limit(n),
                     .batch = false, .least_samples = 0,
                     .make = [=](std::uint64_t seed) { return balanced_proof(n, names, seed); }, .options = {"--brief"}});
    }
  for (int n : {100, 200}) {
    int names = (n + 2) / 4;
    double factor = n >= 200 ? 5.0 : 1.0;
    auto make = [=](std::uint64_t seed) { return balanced_near_miss(n, names, seed); };
    all.push_back({.kind = "balanced-near-miss", .atoms = n, .names = names, .limit_factor = factor, .batch = false,
                   .least_samples = 20, .make = make, .options = {"--brief"}});
    for (const auto& [at, picked] : refuted_balanced)
      if (at == n && !picked.empty())
        all.push_back({.kind = "balanced-near-miss-refuted", .atoms = n, .names = names, .limit_factor = factor,
                       .batch = false, .least_samples = 0, .make = make, .picked = picked, .source = "balanced-near-miss",
                       .options = {"--brief"}});
  }
  // One sample each; `atoms` is the depth, or the pairs. The deep identity over distinct names, and
  // over two.
  for (int names : {0, 2})
    for (int depth : {1000, 3000, 10000, 30000, 100000}) {
      std::string kind = names ? "deep-identity-2" : "deep-identity";
      all.push_back({.kind = kind, .atoms = depth, .names = names ? names + 1 : depth + 1, .limit_factor = 1.0,
                     .batch = false, .least_samples = 0, .make = [=](std::uint64_t) { return deep_identity(depth, names); },
                     .picked = {0}, .source = kind, .options = {"--brief"}});
    }
  all.push_back({.kind = "ones-chain", .atoms = 20000, .names = 0, .limit_factor = 1.0, .batch = false, .least_samples = 0,
                 .make = [](std::uint64_t) { return ones_chain(20000); }, .picked = {0}, .source = "ones-chain",
                 .options = {"--json"}, .needs_derivation = true});
  all.push_back({.kind = "wide-par", .atoms = 2000, .names = 2000, .limit_factor = 1.0, .batch = false, .least_samples = 0,
                 .make = [](std::uint64_t) { return wide_par(2000); }, .picked = {0}, .source = "wide-par",
                 .options = {"--json"}, .needs_derivation = true});
  return all;
}

// The balanced generators' claims as derivable's, the premises' sizes near the mean, and the
// long derivations' shapes; their small derivable ones are added to `derivable`.
int check_scale(std::vector<std::string>& derivable) {
  int failures = 0;
  auto fail = [&](const std::string& what, const Formula& f) {
    if (++failures <= 20) std::fprintf(stderr, "%s: %s\n", what.c_str(), text(f).substr(0, 200).c_str());
  };
  for (int atoms : {6, 7, 8, 9, 10, 12, 20, 40, 100, 400}) {
    int names = std::max(1, (atoms + 2) / 4);
    for (int i = 0; i < 100; ++i) {
      std::uint64_t seed = seed_of("check-balanced", atoms, i);
      Formula b = balanced_proof(atoms, names, seed), six = balanced_proof(atoms, 6, seed),
              n = balanced_near_miss(atoms, names, seed);
      for (const Formula* f : {&b, &six, &n}) {
        if (atom_count(*f) != atoms) fail("atom count " + std::to_string(atoms), *f);
        if (!is_canonical(*f)) fail("not canonical", *f);
        if (!balanced(*f) || twice_measure(*f) != 2) fail("unbalanced or measure", *f);
      }
      if (text(canonical(n)) == text(canonical(b))) fail("near-miss unchanged", n);
      if (atoms <= 12)
        for (const Formula* f : {&b, &six}) derivable.push_back(text(*f));
    }
  }
  for (int atoms : {4, 5, 9, 200, 1001, 4000})
    for (int k = 2; k <= 4 && 2 * k <= atoms; ++k)
      for (int i = 0; i < 20; ++i) {
        std::vector<int> parts = balanced_sizes(atoms, k, seed_of("check-sizes", atoms, i));
        int sum = 0, low = atoms, mean = atoms / k;
        for (int p : parts) sum += p, low = std::min(low, p);
        bool near = atoms < 200 || 2 * low >= mean;  // some 5 deviations below the mean at 200 atoms
        if ((static_cast<int>(parts.size()) != k || sum != atoms || low < 2 || !near) && ++failures <= 20)
          std::fprintf(stderr, "sizes of %d in %d: %zu parts, %d in all, least %d\n", atoms, k, parts.size(), sum, low);
      }
  for (int n : {1, 2, 3, 10}) {
    Formula deep = deep_identity(n), ones = ones_chain(n), wide = wide_par(n);
    if (atom_count(deep) != 2 * (n + 1) || atom_count(ones) != n + 1 || atom_count(wide) != 2 * n)
      fail("atom count", deep);
    for (const Formula* f : {&deep, &ones, &wide}) {
      if (!balanced(*f) || twice_measure(*f) != 2) fail("unbalanced or measure", *f);
      derivable.push_back(text(*f));
    }
    if (is_canonical(ones) != (n == 1)) fail("ones chain spliced", ones);  // typed: times inside times
  }
  return failures;
}

}  // namespace Bench
