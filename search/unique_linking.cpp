#include "search/unique_linking.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Prove {

using Types::Kind;

namespace {

using Node = std::uint32_t;
constexpr Node no_node = UINT32_MAX;
constexpr std::size_t nodes_per_check = 4096;

// A par of two premises; a par of more is a chain of them, which switches alike.
struct Binary_par {
  Node node, left, right;
};

// The proof structure: the formula tree's nodes, the edges every switching keeps (a times to each
// element, the links), and the pars.
struct Graph {
  Node nodes = 0;
  std::vector<std::pair<Node, Node>> kept;
  std::vector<Binary_par> pars;
};

struct Leaves {
  Node positive = no_node, negated = no_node;
};

// The graph of s with its one linking; nothing when s has a unit or a name occurs otherwise than
// once of each sign. Walked with a stack of its own: s may be nested very deep.
std::optional<Graph> unique_structure(const Structure& s, const std::function<void()>& check) {
  Graph g;
  std::unordered_map<std::string_view, Leaves> leaves;
  std::vector<std::pair<const Structure*, Node>> stack{{&s, g.nodes++}};
  for (std::size_t walked = 1; !stack.empty(); ++walked) {
    auto [at, node] = stack.back();
    stack.pop_back();
    if (check && walked % nodes_per_check == 0) check();
    if (at->is_atom()) {
      if (Types::is_one(*at) || Types::is_bot(*at) || Types::is_negated_bot(*at)) return std::nullopt;
      Node& leaf = at->kind() == Kind::Atom ? leaves[at->name()].positive : leaves[at->name()].negated;
      if (leaf != no_node) return std::nullopt;
      leaf = node;
      continue;
    }
    const Types::List& elements = at->elements();
    std::size_t k = elements.size(), i = 0;
    if (k == 0) return std::nullopt;
    Node over = node;  // the par (or times) the next element hangs from
    for (const Structure& e : elements) {
      Node child = g.nodes++;
      stack.push_back({&e, child});
      if (at->kind() == Kind::Times || k == 1) {
        g.kept.push_back({node, child});
      } else if (++i < k - 1) {  // this element and a par of the rest
        Node rest = g.nodes++;
        g.pars.push_back({over, child, rest});
        over = rest;
      } else if (i == k - 1) {
        g.pars.push_back({over, child, no_node});  // its right premise is the last element
      } else {
        g.pars.back().right = child;
      }
    }
  }
  for (const auto& [name, pair] : leaves) {
    if (pair.positive == no_node || pair.negated == no_node) return std::nullopt;
    g.kept.push_back({pair.positive, pair.negated});
  }
  return g;
}

class Parts {  // union-find over the nodes, with the pars waiting on each part
 public:
  explicit Parts(Node nodes) : m_up(nodes), m_count(nodes), m_waiting(nodes) {
    for (Node i = 0; i < nodes; ++i) m_up[i] = i;
  }
  Node find(Node x) {
    while (m_up[x] != x) x = m_up[x] = m_up[m_up[x]];
    return x;
  }
  Node count() const { return m_count; }
  std::vector<std::size_t>& waiting(Node root) { return m_waiting[root]; }

  // Merges two parts; the pars waiting on the smaller move to the larger, each looked at once by
  // `moved` on the way, so that a par is moved a logarithmic number of times.
  template <class Moved>
  void unite(Node x, Node y, Moved moved) {
    if (m_waiting[x].size() > m_waiting[y].size()) std::swap(x, y);
    m_up[x] = y;
    --m_count;
    std::vector<std::size_t> from = std::move(m_waiting[x]);
    m_waiting[x] = {};
    for (std::size_t p : from)
      if (moved(p)) m_waiting[y].push_back(p);
  }

 private:
  std::vector<Node> m_up;
  Node m_count;
  std::vector<std::vector<std::size_t>> m_waiting;
};

// Contraction: every kept edge merges two parts, and a par whose premises have come to one part
// merges with it; an edge within one part closes a cycle of some switching. The order does not
// matter: what contracts to one part is a proof net, and only that.
bool is_proof_net(const Graph& g, const std::function<void()>& check) {
  Parts parts(g.nodes);
  auto no_wait = [](std::size_t) { return true; };
  std::size_t work = 0;
  for (auto [x, y] : g.kept) {
    Node a = parts.find(x), b = parts.find(y);
    if (a == b) return false;
    parts.unite(a, b, no_wait);
    if (check && ++work % nodes_per_check == 0) check();
  }
  std::vector<std::size_t> ready;
  std::vector<bool> queued(g.pars.size());
  for (std::size_t p = 0; p < g.pars.size(); ++p) {
    Node l = parts.find(g.pars[p].left), r = parts.find(g.pars[p].right);
    if (l == r) {
      queued[p] = true;
      ready.push_back(p);
    } else {
      parts.waiting(l).push_back(p);
      parts.waiting(r).push_back(p);
    }
  }
  auto moved = [&](std::size_t p) {  // still waiting after a merge, or ready now
    if (queued[p]) return false;
    if (parts.find(g.pars[p].left) != parts.find(g.pars[p].right)) return true;
    queued[p] = true;
    ready.push_back(p);
    return false;
  };
  while (!ready.empty()) {
    const Binary_par& par = g.pars[ready.back()];
    ready.pop_back();
    Node own = parts.find(par.node), premises = parts.find(par.left);
    if (own == premises) return false;
    parts.unite(own, premises, moved);
    if (check && ++work % nodes_per_check == 0) check();
  }
  return parts.count() == 1;
}

}  // namespace

std::optional<Verdict> by_unique_linking(const Structure& s, const std::function<void()>& check) {
  std::optional<Graph> g = unique_structure(s, check);
  if (!g) return std::nullopt;
  return is_proof_net(*g, check) ? Verdict::Derivable : Verdict::Not_derivable;
}

}  // namespace Prove
