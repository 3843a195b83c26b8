#include "types/structure.h"

#include <functional>
#include <utility>

namespace Types {

struct Structure::Node {
  std::size_t refs;
  std::size_t hash;
  std::size_t size;
  Kind kind;
  std::string name;
  std::vector<Structure> elements;
};

namespace {

std::size_t mix(std::size_t h, std::size_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

}  // namespace

Structure::Structure(Node* node) : m_node(node) {}

Structure Structure::neg_atom(std::string name) {
  std::size_t h = mix(std::hash<std::string>{}(name), 0x51);
  return Structure(new Node{1, h, 1, Kind::NegAtom, std::move(name), {}});
}

Structure Structure::atom(std::string name) {
  std::size_t h = mix(std::hash<std::string>{}(name), 0xa7);
  return Structure(new Node{1, h, 1, Kind::Atom, std::move(name), {}});
}

Structure Structure::compound(Kind kind, std::vector<Structure> elements) {
  std::size_t h = kind == Kind::Par ? 0x3c5 : 0x7e1;
  std::size_t size = 1;
  for (const Structure& e : elements) {
    h = mix(h, e.hash());
    size += e.size();
  }
  h = mix(h, elements.size());
  return Structure(new Node{1, h, size, kind, {}, std::move(elements)});
}

Structure Structure::par(std::vector<Structure> elements) { return compound(Kind::Par, std::move(elements)); }
Structure Structure::times(std::vector<Structure> elements) { return compound(Kind::Times, std::move(elements)); }

Structure::Structure() : Structure(atom("")) {}
Structure::Structure(const Structure& other) noexcept : m_node(other.m_node) { ++m_node->refs; }
Structure::Structure(Structure&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}

Structure& Structure::operator=(const Structure& other) noexcept {
  Node* old = m_node;
  m_node = other.m_node;
  ++m_node->refs;
  if (old) release(old);
  return *this;
}

Structure& Structure::operator=(Structure&& other) noexcept {
  if (this != &other) {
    Node* old = std::exchange(m_node, std::exchange(other.m_node, nullptr));
    if (old) release(old);
  }
  return *this;
}

Structure::~Structure() {
  if (m_node) release(m_node);
}

// Frees without recursion, so that dropping a structure nested a million levels deep is safe.
void Structure::release(Node* node) {
  if (--node->refs != 0) return;
  if (node->elements.empty()) {
    delete node;
    return;
  }
  std::vector<Node*> dead{node};
  while (!dead.empty()) {
    Node* n = dead.back();
    dead.pop_back();
    for (Structure& e : n->elements) {
      Node* child = std::exchange(e.m_node, nullptr);
      if (child && --child->refs == 0) dead.push_back(child);
    }
    delete n;
  }
}

Kind Structure::kind() const { return m_node->kind; }
bool Structure::is_atom() const { return m_node->kind == Kind::NegAtom || m_node->kind == Kind::Atom; }
bool Structure::is_compound() const { return !is_atom(); }
bool Structure::is_atom_named(std::string_view name) const {
  return m_node->kind == Kind::Atom && m_node->name == name;
}
const std::string& Structure::name() const { return m_node->name; }
const std::vector<Structure>& Structure::elements() const { return m_node->elements; }
std::size_t Structure::hash() const { return m_node->hash; }
std::size_t Structure::size() const { return m_node->size; }
bool Structure::same_node(const Structure& other) const { return m_node == other.m_node; }

bool structural_equal(const Structure& a, const Structure& b) {
  if (a.same_node(b)) return true;
  if (a.hash() != b.hash() || a.size() != b.size() || a.kind() != b.kind()) return false;
  if (a.is_atom()) return a.name() == b.name();
  const auto& x = a.elements();
  const auto& y = b.elements();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (!structural_equal(x[i], y[i])) return false;
  return true;
}

int structural_compare(const Structure& a, const Structure& b) {
  if (a.same_node(b)) return 0;
  if (a.kind() != b.kind()) return a.kind() < b.kind() ? -1 : 1;
  if (a.is_atom()) {
    int c = a.name().compare(b.name());
    return (c > 0) - (c < 0);
  }
  const auto& x = a.elements();
  const auto& y = b.elements();
  std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i)
    if (int c = structural_compare(x[i], y[i])) return c;
  return (x.size() > y.size()) - (x.size() < y.size());
}

}  // namespace Types
