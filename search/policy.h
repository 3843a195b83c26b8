#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/formulas.h"
#include "search/noise.h"
#include "search/options.h"

// The prover's policy: the answers to the questions its mechanics ask (how long an attempt runs,
// which lane does what, which focus goes first), apart from the mechanics that ask them. The numbers
// are rows of search/options.h; the share-out's choice of question is in search/share_out_choice.cpp.

namespace Prove {

// 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, ...: allowances that waste at most a logarithmic factor whatever the
// length of the shortest successful attempt.
std::size_t luby(std::size_t i);

// How the attempts at one sequent go, and what the lane does beside them.
struct Schedule {
  std::size_t least;          // no allowance falls below it
  std::size_t unit;           // luby()'s unit when not multiples of the least
  bool multiples;             // allowances luby()'s multiples of the least, rather than at least it
  bool root_linking;          // the lane runs the root's own search for a proof net between attempts
  std::size_t links_weight;   // a step of that search weighs this many of the attempts'
  std::size_t allowance(std::size_t attempt) const;
  // Whether the root's search for a proof net runs before this attempt, given the steps it and
  // the attempts have taken so far.
  bool links_due(std::size_t links_steps, std::size_t all_steps) const {
    return links_steps * links_weight < all_steps - links_steps;
  }
};
Schedule schedule(const Formulas& formulas, const Sequent& sequent, int lane, const Options& options);
Noise attempt_noise(std::size_t attempt, int lane);  // the way the lane's attempt takes

// Of each name, the sign that stands more often as an element of a times among the focuses is
// positive: per name, whether its positive sign is the atoms'.
std::vector<bool> positive_signs(const Formulas& formulas, const std::vector<Id>& focuses);

// What the attempts so far have learnt of each times as a focus, and the order of focuses it gives.
class Focus_order {
 public:
  explicit Focus_order(std::uint32_t ran_out_weight) : m_ran_out_weight(ran_out_weight) {}  // see Options::ran_out_weight
  // Sorts the focuses into the order the attempt tries them in.
  void sort(std::vector<Id>& focuses, const Noise& noise, std::size_t formulas);
  void enter(Id focus) {  // tried as the focus from now on
    ++m_records[focus].tried;
    m_path.push_back(focus);
  }
  void leave() { m_path.pop_back(); }
  void ran_out() {  // an allowance ran out while every focus on the path was being tried
    for (Id f : m_path) ++m_records[f].ran_out;
  }

 private:
  struct Record {  // of a times, over the attempts so far
    std::uint32_t tried = 0;    // taken as the focus
    std::uint32_t ran_out = 0;  // of those, still being tried when an allowance ran out
  };
  std::uint32_t m_ran_out_weight;
  std::vector<Record> m_records;  // per formula, those of the times taken as focuses
  std::vector<Id> m_path;         // the focuses being tried, outermost first
};

}  // namespace Prove
