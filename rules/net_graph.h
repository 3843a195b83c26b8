#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/proof_net.h"

namespace Prove {

// The graph whose switchings check_net asks about: the formula tree's nodes in preorder (node 0 the
// structure), the edges every switching keeps, and the pars that choose.
struct Net_graph {
  struct Par {
    std::size_t node;
    std::vector<std::size_t> premises;  // its elements' nodes, two or more
  };
  std::vector<Path> paths;                                // per node
  std::vector<std::size_t> leaves;                        // leaf number - 1 -> its node
  std::vector<std::pair<std::size_t, std::size_t>> kept;  // times and one-element par edges, links, jumps
  std::vector<Par> pars;
};

Net_graph tree_graph(const Structure& s);                     // the tree alone
Net_graph net_graph(const Structure& s, const Net& net);      // with the links and jumps of a well-formed net
std::optional<std::string> ill_formed(const Structure& s, const Net& net);  // what is wrong, if anything

using Pars_kept = std::vector<std::size_t>;  // per par of Net_graph::pars: the premise kept, from 0

class Node_parts {  // union-find over the nodes
 public:
  explicit Node_parts(std::size_t nodes);
  std::size_t find(std::size_t x);
  bool unite(std::size_t x, std::size_t y);  // false when already one part
  std::size_t count() const { return m_count; }

 private:
  std::vector<std::size_t> m_up;
  std::size_t m_count;
};

Net_check cycle_in(const Net_graph& g, const Pars_kept& kept);  // a cycle of that switching, which has one
Net_check apart_in(const Net_graph& g, const Pars_kept& kept);  // the parts of that switching, which has two or more
// Stuck contraction: a choice for the pars not merged that closes a cycle through the parts.
Pars_kept cycle_through_parts(const Net_graph& g, Node_parts& parts, const std::vector<bool>& merged, Pars_kept kept);

}  // namespace Prove
