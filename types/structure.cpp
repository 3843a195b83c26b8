#include "types/structure.h"

#include <functional>
#include <utility>

namespace Types {

namespace {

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
  return (x.size() > y.size()) - (x.size() < y.size());
}

}  // namespace

Structure Structure::neg_atom(std::string name) {
  std::size_t h = mix(std::hash<std::string>{}(name), 0x51);
  return Structure(new Node{1, h == 0 ? 1 : h, 1, Kind::NegAtom, std::move(name), {}});
}

Structure Structure::atom(std::string name) {
  std::size_t h = mix(std::hash<std::string>{}(name), 0xa7);
  return Structure(new Node{1, h == 0 ? 1 : h, 1, Kind::Atom, std::move(name), {}});
}

Structure Structure::compound(Kind kind, std::vector<Structure> elements) {
  return Structure(new Node{1, 0, 0, kind, {}, std::move(elements)});
}

void Structure::measure() const {
  std::size_t h = m_node->kind == Kind::Par ? 0x3c5 : 0x7e1;
  std::size_t size = 1;
  for (const Structure& e : m_node->elements) {
    h = mix(h, e.hash());
    size += e.size();
  }
  h = mix(h, m_node->elements.size());
  m_node->hash = h == 0 ? 1 : h;
  m_node->size = size;
}

Structure Structure::par(std::vector<Structure> elements) { return compound(Kind::Par, std::move(elements)); }
Structure Structure::times(std::vector<Structure> elements) { return compound(Kind::Times, std::move(elements)); }

Structure::Structure() : Structure(atom("")) {}

Structure& Structure::operator=(const Structure& other) noexcept {
  Node* old = m_node;
  m_node = other.m_node;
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

// Frees without recursion, so that dropping a structure nested a million levels deep is safe.
void Structure::release(Node* node) {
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

std::vector<Structure> Structure::take_elements() {
  std::vector<Structure> out = std::move(m_node->elements);
  m_node->elements.clear();
  m_node->hash = 0;  // the node is now an empty compound, freed with this value
  return out;
}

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
  if (a.is_atom()) return compare_names(a.name(), b.name());
  const auto& x = a.elements();
  const auto& y = b.elements();
  std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i)
    if (int c = structural_compare(x[i], y[i])) return c;
  return (x.size() > y.size()) - (x.size() < y.size());
}

}  // namespace Types
