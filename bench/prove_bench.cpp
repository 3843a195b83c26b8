// The automatic search on generated structures: derivable ones built from random sequent proofs
// (axioms a, -a and 1; times joining two proofs; pars and bots added), and random ones of the same
// sizes. Prints, per size, the share decided within the limit and the median and worst seconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/large_stack.h"
#include "rules/canonical.h"
#include "search/search.h"

using Prove::Structure;
using Types::Kind;

namespace {

std::mt19937 random_engine(2026);
std::size_t pick(std::size_t n) { return random_engine() % n; }

std::string name() {
  std::string n(1, 'a');
  return n += std::to_string(pick(6));
}

// The formulas of a provable sequent with about `atoms` atoms.
std::vector<Structure> provable(int atoms) {
  std::vector<Structure> sequent;
  if (atoms <= 2) {
    if (atoms == 1 || pick(6) == 0) return {Structure::atom("1")};
    std::string x = name();
    return {Structure::atom(x), Structure::neg_atom(x)};
  }
  int left = 1 + static_cast<int>(pick(static_cast<std::size_t>(atoms - 1)));
  std::vector<Structure> a = provable(left), b = provable(atoms - left);
  Structure joined = Structure::times({a.back(), b.back()});  // times of one formula from each
  a.pop_back();
  b.pop_back();
  sequent = a;
  sequent.insert(sequent.end(), b.begin(), b.end());
  sequent.push_back(joined);
  std::shuffle(sequent.begin(), sequent.end(), random_engine);
  while (sequent.size() > 2 && pick(3) == 0) {  // par two formulas
    Structure x = sequent.back();
    sequent.pop_back();
    Structure y = sequent.back();
    sequent.pop_back();
    sequent.push_back(Structure::par({x, y}));
    std::shuffle(sequent.begin(), sequent.end(), random_engine);
  }
  if (pick(5) == 0) sequent.push_back(Structure::atom("bot"));
  return sequent;
}

Structure random_structure(int atoms) {
  if (atoms == 1) {
    std::size_t k = pick(8);
    if (k == 0) return Structure::atom("1");
    if (k == 1) return Structure::atom("bot");
    return k % 2 ? Structure::atom(name()) : Structure::neg_atom(name());
  }
  int left = 1 + static_cast<int>(pick(static_cast<std::size_t>(atoms - 1)));
  return Structure::compound(pick(2) ? Kind::Par : Kind::Times, {random_structure(left), random_structure(atoms - left)});
}

struct Row {
  int decided = 0, total = 0;
  std::vector<double> seconds;
};

void measure(Row& row, const Structure& s, double limit) {
  auto start = std::chrono::steady_clock::now();
  auto span = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limit));
  Prove::Search_result r = Prove::search(Prove::sort_structure(s), start + span);  // the form `quillet prove` searches
  row.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  row.total++;
  if (r.verdict != Prove::Verdict::Unknown) row.decided++;
}

void print(const char* kind, int size, Row& row) {
  std::sort(row.seconds.begin(), row.seconds.end());
  std::printf("%-10s %6d %9d/%-3d %10.4f %10.4f\n", kind, size, row.decided, row.total, row.seconds[row.seconds.size() / 2],
              row.seconds.back());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  double limit = argc > 2 ? std::atof(argv[2]) : 1.0;
  Prove::run_with_large_stack([&] {
    std::printf("%-10s %6s %13s %10s %10s\n", "kind", "atoms", "decided", "median-s", "worst-s");
    for (int size : {10, 20, 40, 60, 100, 200}) {
      Row derivable, random;
      for (int i = 0; i < samples; ++i) {
        std::vector<Structure> sequent = provable(size);
        measure(derivable, sequent.size() == 1 ? sequent.front() : Structure::par(sequent), limit);
        measure(random, random_structure(size), limit);
      }
      print("derivable", size, derivable);
      print("random", size, random);
    }
  });
  return 0;
}
