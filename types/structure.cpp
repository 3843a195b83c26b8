/*
 * Builds the shared tree nodes behind Structure values, fills their caches on demand, and frees,
 * compares and copies them. Atoms get hash, size and shape when made; a compound starts with hash
 * 0, which sends the first hash() or size() through measure(), while shape() has its own marker
 * bit. The caches hold only while a node's list stays as it was, so take_elements(), which empties
 * it, resets them. Freeing and unshared_copy() keep explicit stacks; equality and comparison
 * recurse once per level.
 */
#include "types/structure.h"

#include <functional>
#include <new>
#include <span>
#include <utility>

namespace Types {

namespace {

// The order of calls matters to the result, so whatever must not depend on order is summed before
// it comes here.
std::size_t mix(std::size_t h, std::size_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

// Bytes as unsigned values, a prefix first; short names without a call to memcmp.
int compare_names(const std::string& x, const std::string& y) {
  std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto p = static_cast<unsigned char>(x[i]), q = static_cast<unsigned char>(y[i]);
    if (p != q) return p < q ? -1 : 1;
  }
  // The shared bytes agree, so the longer name is the greater: "ab" against "abc" gives 0 - 1 =
  // -1.
  return (x.size() > y.size()) - (x.size() < y.size());
}

Structure::Node* named(Kind kind, std::string name, std::size_t salt) {
  auto* node = new Structure::Node(kind);
  std::size_t h = mix(std::hash<std::string>{}(name), salt);
  // 0 stands for "not computed", so a real 0 is stored as 1; otherwise hash() would call
  // measure(), which reads the union as a list while it holds a name.
  node->hash = h == 0 ? 1 : h;
  node->size = 1;
  node->shape = Structure::Node::shape_known;
  node->name = std::move(name);
  return node;
}

}  // namespace

// Exactly one union member is constructed, chosen by kind. The destructor repeats the test, so
// kind must not change while the node lives.
Structure::Node::Node(Kind kind) : kind(kind) {
  if (kind <= Kind::Atom)
    new (&name) std::string();
  else
    new (&elements) List();
}

Structure::Node::~Node() {
  if (kind <= Kind::Atom)
    name.~basic_string();
  else
    elements.~List();
}

Structure Structure::neg_atom(std::string name) { return Structure(named(Kind::NegAtom, std::move(name), 0x51)); }
Structure Structure::atom(std::string name) { return Structure(named(Kind::Atom, std::move(name), 0xa7)); }

Structure Structure::compound(Kind kind, List elements) {
  auto* node = new Node(kind);
  node->elements = std::move(elements);
  return Structure(node);
}

Structure Structure::compound(Kind kind, std::vector<Structure> elements) {
  return compound(kind, List(std::move(elements)));
}

void Structure::measure() const {
  const List& list = m_node->elements;
  std::size_t h = mix(m_node->kind == Kind::Par ? 0x3c5 : 0x7e1, list.hash());
  h = mix(h, list.size());
  m_node->hash = h == 0 ? 1 : h;
  // Filled together with the hash, because size() tests only the hash for 0. A par of two atoms
  // gives 1 + 2 = 3.
  m_node->size = 1 + list.nodes();
}

std::size_t unordered_hash_of(Kind kind, std::uint64_t sum, std::size_t count) {
  // Where std::size_t has 32 bits (the page's build), the sum and the constant are cut to them.
  std::size_t mixed_sum = mix(static_cast<std::size_t>(sum), static_cast<std::size_t>(0x61c8864680b583ebULL));
  std::size_t h = mix(kind == Kind::Par ? 0x5a3 : 0x2d9, mixed_sum);
  return mix(h, count);
}

std::size_t Structure::unordered_hash() const {
  if (is_atom()) return hash();
  return unordered_hash_of(kind(), m_node->elements.unordered_sum(), m_node->elements.size());
}

unsigned Structure::shape() const {
  if (m_node->shape & Node::shape_known) return m_node->shape & ~Node::shape_known;
  const List& list = m_node->elements;
  unsigned s = list.shape();
  unsigned kinds = list.kinds();
  auto has = [&](Kind k) { return (kinds >> static_cast<unsigned>(k)) & 1; };
  if (list.size() == 1) s |= shape_singleton;
  if (kind() == Kind::Par && has(Kind::Par)) s |= shape_par_in_par;
  if (kind() == Kind::Times && has(Kind::Times)) s |= shape_times_in_times;
  if (!list.is_sorted()) s |= shape_unsorted;
  // The marker tells a computed empty set from one not yet asked for. A par whose only element is
  // a par of two sorted atoms gives 1 | 2 = 3, stored as 0x83 and returned as 3.
  m_node->shape = static_cast<std::uint8_t>(s | Node::shape_known);
  return s;
}

Structure Structure::par(std::vector<Structure> elements) { return compound(Kind::Par, std::move(elements)); }
Structure Structure::times(std::vector<Structure> elements) { return compound(Kind::Times, std::move(elements)); }

Structure::Structure() : Structure(atom("")) {}

Structure& Structure::operator=(const Structure& other) noexcept {
  Node* old = m_node;
  m_node = other.m_node;
  // Counted up before the old node is let go, so assigning a value to itself, or one of its own
  // elements to it, does not free the node being taken. The source must not have been moved from.
  ++m_node->refs;
  if (old && --old->refs == 0) release(old);
  return *this;
}

Structure& Structure::operator=(Structure&& other) noexcept {
  if (this != &other) {
    Node* old = std::exchange(m_node, std::exchange(other.m_node, nullptr));
    if (old && --old->refs == 0) release(old);
  }
  return *this;
}

// Frees without recursion, so that dropping a structure nested a million levels deep is safe: the
// elements of each chunk let go here are taken over before the chunk goes.
void Structure::release(Node* node) {
  if (node->kind <= Kind::Atom || node->elements.empty()) {
    delete node;
    return;
  }
  std::vector<Node*> dead{node};
  while (!dead.empty()) {
    Node* n = dead.back();
    dead.pop_back();
    if (n->kind >= Kind::Par) {
      const List& list = n->elements;
      for (std::size_t c = 0; c < list.chunk_count(); ++c) {
        List::Chunk* chunk = list.entries()[c].chunk;
        // Another list still holds this chunk, so its elements must keep their nodes.
        if (chunk->refs != 1) continue;
        for (Structure& e : std::span<Structure>(chunk->data(), chunk->size)) {
          // With the pointer taken out, destroying the chunk finds nothing to release and cannot
          // recurse. A node held twice reaches 0 only at its last holder, so it is queued once.
          Node* child = std::exchange(e.m_node, nullptr);
          if (child && --child->refs == 0) dead.push_back(child);
        }
      }
    }
    delete n;
  }
}

// Needs a compound with no other holder: anyone sharing the node would see its list turn empty.
List Structure::take_elements() {
  List out = std::move(m_node->elements);
  m_node->hash = 0;  // the node is now an empty compound, freed with this value
  m_node->shape = 0;
  return out;
}

bool structural_equal(const Structure& a, const Structure& b) {
  if (a.same_node(b)) return true;
  // Differing hashes settle inequality cheaply; equal ones prove nothing, so the names or elements
  // are still compared.
  if (a.hash() != b.hash() || a.size() != b.size() || a.kind() != b.kind()) return false;
  if (a.is_atom()) return a.name() == b.name();
  const List& x = a.elements();
  const List& y = b.elements();
  // The loop below watches only the end of x, so the lengths must match first.
  if (x.size() != y.size()) return false;
  for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
    if (!structural_equal(*i, *j)) return false;
  return true;
}

int structural_compare(const Structure& a, const Structure& b) {
  if (a.same_node(b)) return 0;
  if (a.kind() != b.kind()) return a.kind() < b.kind() ? -1 : 1;
  if (a.is_atom()) return compare_names(a.name(), b.name());
  const List& x = a.elements();
  const List& y = b.elements();
  auto i = x.begin(), j = y.begin();
  for (; i != x.end() && j != y.end(); ++i, ++j)
    if (int c = structural_compare(*i, *j)) return c;
  // Reached when one list is a prefix of the other; the shorter comes first. An earlier difference
  // wins over length: [b] is greater than [a | c].
  return (x.size() > y.size()) - (x.size() < y.size());
}

Structure unshared_copy(const Structure& s) {
  struct Open {  // a compound being copied: its elements so far
    const Structure* from;
    List::iterator next;
    std::vector<Structure> done;
  };
  // Makes a new node from the name; copying the Structure instead would share the node and touch
  // its count, which is not atomic.
  auto leaf = [](const Structure& a) {
    return a.kind() == Kind::NegAtom ? Structure::neg_atom(a.name()) : Structure::atom(a.name());
  };
  if (s.is_atom()) return leaf(s);
  std::vector<Open> open{{&s, s.elements().begin(), {}}};
  for (;;) {
    // Taken afresh on each pass, since pushing to open may move its entries.
    Open& top = open.back();
    if (top.next == top.from->elements().end()) {
      Structure made = Structure::compound(top.from->kind(), std::move(top.done));
      open.pop_back();
      if (open.empty()) return made;
      open.back().done.push_back(std::move(made));
      continue;
    }
    const Structure& e = *top.next;
    // Advanced before a nested compound is pushed, so that the walk resumes after it once its copy
    // has been added to done.
    ++top.next;
    if (e.is_atom())
      top.done.push_back(leaf(e));
    else
      open.push_back({&e, e.elements().begin(), {}});
  }
}

}  // namespace Types
