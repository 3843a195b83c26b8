#include "search/identity.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Prove {

using Types::Kind;

namespace {

constexpr std::size_t nodes_per_check = 4096;

std::uint64_t mixed(std::uint64_t x) {  // a bijection that spreads the bits, so that sums of many do not meet by chance
  x ^= x >> 30, x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27, x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::uint64_t name_hash(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return h;
}

// A node of the structure laid out breadth first, each node's elements in a row after it, with the
// hashes of the node and of its dual, the same whatever the order of a list's elements.
struct Node {
  const Structure* s;
  std::uint32_t first = 0, count = 0;  // its elements' places
  std::uint64_t hash = 0, dual = 0;
};

std::uint64_t atom_hash(Kind kind, std::string_view name) { return mixed(name_hash(name) + static_cast<std::uint64_t>(kind)); }

// The hashes of every node; false when -bot occurs (which has no dual in MLL).
bool laid_out(const Structure& s, std::vector<Node>& nodes, const std::function<void()>& check) {
  nodes.push_back({&s});
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (check && i % nodes_per_check == 0) check();
    const Structure& at = *nodes[i].s;
    if (at.is_atom()) continue;
    nodes[i].first = static_cast<std::uint32_t>(nodes.size());
    nodes[i].count = static_cast<std::uint32_t>(at.elements().size());
    for (const Structure& e : at.elements()) nodes.push_back({&e});
  }
  for (std::size_t i = nodes.size(); i-- > 0;) {
    Node& n = nodes[i];
    const Structure& at = *n.s;
    if (at.is_atom()) {
      if (Types::is_negated_bot(at)) return false;
      bool one = Types::is_one(at), bot = Types::is_bot(at);
      n.hash = atom_hash(at.kind(), at.name());
      n.dual = one ? atom_hash(Kind::Atom, Types::bot_name)
               : bot ? atom_hash(Kind::Atom, Types::one_name)
                     : atom_hash(at.kind() == Kind::Atom ? Kind::NegAtom : Kind::Atom, at.name());
      continue;
    }
    std::uint64_t sum = 0, dual_sum = 0;
    for (std::uint32_t c = n.first; c < n.first + n.count; ++c) sum += mixed(nodes[c].hash), dual_sum += mixed(nodes[c].dual);
    bool par = at.kind() == Kind::Par;
    n.hash = mixed(sum + (par ? 1 : 2));
    n.dual = mixed(dual_sum + (par ? 2 : 1));
  }
  return true;
}

bool dual_atoms(const Structure& a, const Structure& b) {
  if (Types::is_one(a) || Types::is_bot(a)) return Types::is_one(a) ? Types::is_bot(b) : Types::is_one(b);
  return b.is_atom() && a.kind() != b.kind() && a.name() == b.name() && !Types::is_one(b) && !Types::is_bot(b);
}

// Whether the lists of nodes xs and ys are each other's duals, element for element once each is
// sorted by hash (the xs by their duals'); pairs of nodes to check further go on `pending`.
bool paired(const std::vector<Node>& nodes, std::vector<std::uint32_t> xs, std::vector<std::uint32_t> ys,
            std::vector<std::pair<std::uint32_t, std::uint32_t>>& pending) {
  if (xs.size() != ys.size()) return false;
  std::sort(xs.begin(), xs.end(), [&](std::uint32_t a, std::uint32_t b) { return nodes[a].dual < nodes[b].dual; });
  std::sort(ys.begin(), ys.end(), [&](std::uint32_t a, std::uint32_t b) { return nodes[a].hash < nodes[b].hash; });
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (nodes[xs[i]].dual != nodes[ys[i]].hash) return false;
    pending.push_back({xs[i], ys[i]});
  }
  return true;
}

// Each pair: the first node is the dual of the second, all the way down.
bool duals(const std::vector<Node>& nodes, std::vector<std::pair<std::uint32_t, std::uint32_t>> pending,
           const std::function<void()>& check) {
  for (std::size_t work = 1; !pending.empty(); ++work) {
    if (check && work % nodes_per_check == 0) check();
    auto [x, y] = pending.back();
    pending.pop_back();
    const Structure &a = *nodes[x].s, &b = *nodes[y].s;
    if (a.is_atom() || b.is_atom()) {
      if (!a.is_atom() || !b.is_atom() || !dual_atoms(a, b)) return false;
      continue;
    }
    if (a.kind() == b.kind()) return false;
    auto row = [](const Node& n) {
      std::vector<std::uint32_t> r(n.count);
      for (std::uint32_t i = 0; i < n.count; ++i) r[i] = n.first + i;
      return r;
    };
    if (!paired(nodes, row(nodes[x]), row(nodes[y]), pending)) return false;
  }
  return true;
}

}  // namespace

bool is_identity(const Structure& s, const std::function<void()>& check) {
  if (s.kind() != Kind::Par || s.elements().size() < 2) return false;
  // A, an element, and the others its dual's elements: as many as A has (an atom's dual is one).
  std::size_t others = s.elements().size() - 1;
  auto may_be_a = [&](const Structure& e) {
    return e.is_atom() ? others == 1 : e.kind() == Kind::Times && e.elements().size() == others;
  };
  if (std::none_of(s.elements().begin(), s.elements().end(), may_be_a)) return false;  // most structures: no walk
  std::vector<Node> nodes;
  if (!laid_out(s, nodes, check)) return false;
  const Node& root = nodes[0];
  std::uint64_t all = 0;
  for (std::uint32_t c = root.first; c < root.first + root.count; ++c) all += mixed(nodes[c].hash);
  for (std::uint32_t a = root.first; a < root.first + root.count; ++a) {
    const Node& n = nodes[a];
    if (!may_be_a(*n.s)) continue;
    std::vector<std::uint32_t> dual_elements;
    if (n.s->is_atom()) {
      dual_elements.push_back(a);
    } else {
      for (std::uint32_t c = n.first; c < n.first + n.count; ++c) dual_elements.push_back(c);
    }
    std::uint64_t wanted = 0;
    for (std::uint32_t c : dual_elements) wanted += mixed(nodes[c].dual);
    if (wanted != all - mixed(n.hash)) continue;
    std::vector<std::uint32_t> rest;
    for (std::uint32_t c = root.first; c < root.first + root.count; ++c)
      if (c != a) rest.push_back(c);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;
    if (paired(nodes, dual_elements, rest, pending) && duals(nodes, std::move(pending), check)) return true;
  }
  return false;
}

}  // namespace Prove
