#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/proof_net.h"
#include "tests/unit/helpers.h"

namespace Testing {

struct Net_sample {  // a structure and links on it, to draw
  std::string name;
  Types::Structure s;
  Prove::Net net;
};

// Nets made by hand, each correct: their links, 1s and jumps as a prover would give them.
inline std::vector<Net_sample> hand_made_nets() {
  return {
      {"axiom", parse("[ a | -a ]"), {.links = {{1, 2}}, .ones = {}, .jumps = {}}},
      {"units", parse("[ a | b | 1 | ( -a * -b * bot ) ]"), {.links = {{1, 4}, {2, 5}}, .ones = {3}, .jumps = {{6, 4}}}},
      {"crossed", parse("[ [ -a | -b ] | ( a * b ) ]"), {.links = {{1, 3}, {2, 4}}, .ones = {}, .jumps = {}}},
      {"nested", parse("[ ( a * [ b | -b ] ) | ( foo_bar * -a ) | -foo_bar ]"), {.links = {{1, 5}, {2, 3}, {4, 6}}, .ones = {}, .jumps = {}}},
  };
}

// A random structure over `leaves` atoms (names, negated names, units; now and then an empty or a
// one-element list), lists made of runs of neighbours, and a random linking: correct or not, any
// leaf with any other, the 1s each a link, some bots jumping to any leaf.
inline Net_sample random_net(std::mt19937& random, std::size_t leaves) {
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  static const char* const names[] = {"a", "b", "c", "foo_bar", "1", "bot"};
  std::vector<Types::Structure> items, atoms;
  for (std::size_t i = 0; i < leaves; ++i) {
    std::string name = names[pick(6)];
    atoms.push_back(pick(2) ? Types::Structure::atom(name) : Types::Structure::neg_atom(name));
    items.push_back(atoms.back());
    if (pick(40) == 0) items.push_back(Types::Structure::compound(pick(2) ? Types::Kind::Par : Types::Kind::Times, std::vector<Types::Structure>{}));
  }
  for (std::size_t keep = 1 + pick(6); items.size() > keep;) {
    std::size_t n = std::min(items.size(), pick(15) == 0 ? 1 : 2 + pick(3)), at = pick(items.size() - n + 1);
    std::vector<Types::Structure> run(items.begin() + at, items.begin() + at + n);
    items.erase(items.begin() + at, items.begin() + at + n);
    items.insert(items.begin() + at, Types::Structure::compound(pick(2) ? Types::Kind::Par : Types::Kind::Times, run));
  }
  Net_sample sample{"random", items.size() == 1 && pick(2) ? items[0] : Types::Structure::par(items), {}};
  std::vector<std::size_t> unlinked;
  for (std::size_t i = 1; i <= leaves; ++i) {
    if (Types::is_one(atoms[i - 1]))
      sample.net.ones.push_back(i);
    else if (Types::is_bot(atoms[i - 1]) && pick(2) && leaves > 1)
      sample.net.jumps.push_back({i, 1 + (i + pick(leaves - 1)) % leaves});
    else
      unlinked.push_back(i);
  }
  std::shuffle(unlinked.begin(), unlinked.end(), random);
  for (std::size_t i = 0; i + 1 < unlinked.size(); i += 2) sample.net.links.push_back({unlinked[i], unlinked[i + 1]});
  return sample;
}

}  // namespace Testing
