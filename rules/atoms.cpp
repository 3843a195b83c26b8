/*
 * Answers questions about the atoms of a structure: which are dual to each other, where they
 * stand, and whether their numbers and measure fit a derivation. Two ways lead to duals: sorted
 * lists compared by meet(), or an index that Atom_places fills in one walk, seals and then
 * searches by subtree. Counting and listing go through for_each_atom(); number_atoms() walks by
 * itself because lists need numbers as well as atoms.
 */
#include "rules/atoms.h"

#include <algorithm>

namespace Prove {

using Types::Kind;

namespace {

// Sorting has to come first, since std::unique drops neighbouring repeats alone; meet() relies on
// the order too.
std::vector<Structure> sorted_set(std::vector<Structure> atoms) {
  std::sort(atoms.begin(), atoms.end());
  atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
  return atoms;
}

}  // namespace

Structure fresh_atoms(const Structure& s) {
  // The replacement has the same sign and name but is built anew, so with_atoms_replaced() does
  // not take it for the old node. A subtree shared by two places is walked, and copied, once for
  // each.
  return with_atoms_replaced(s, [](const Structure& a) {
    return a.kind() == Kind::Atom ? Structure::atom(a.name()) : Structure::neg_atom(a.name());
  });
}

Structure dual_atom(const Structure& atom) {
  // Negated atoms go first, so -1 gives 1 and -bot gives bot. The dual taken twice need not lead
  // back: -1 gives 1, and 1 gives bot.
  if (atom.kind() == Kind::NegAtom) return Structure::atom(atom.name());
  if (is_one(atom)) return Types::bot();
  if (is_bot(atom)) return Types::one();
  return Structure::neg_atom(atom.name());
}

std::vector<Structure> atoms_of(const Structure& s) {
  std::vector<Structure> atoms;
  for_each_atom(s, [&](const Structure& a) { atoms.push_back(a); });
  return sorted_set(std::move(atoms));
}

std::vector<Structure> dual_atoms_of(const Structure& s) {
  std::vector<Structure> atoms;
  // Sorted after the duals are taken, because duals can change the order and coincide: bot and -1
  // both give 1.
  for_each_atom(s, [&](const Structure& a) { atoms.push_back(dual_atom(a)); });
  return sorted_set(std::move(atoms));
}

bool meet(const std::vector<Structure>& a, const std::vector<Structure>& b) {
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    // The smaller head cannot equal anything later in the other list, so it is dropped; both lists
    // must be sorted in this same order.
    int c = structural_compare(*i, *j);
    if (c == 0) return true;
    if (c < 0)
      ++i;
    else
      ++j;
  }
  return false;
}

bool interacts(const Structure& r, const Structure& x) { return meet(atoms_of(r), dual_atoms_of(x)); }

namespace {

void number_atoms(const Structure& s, std::size_t& next, Name_places& at) {
  // Taken before the elements are visited, and by lists too, so a subtree fills one unbroken
  // range. In [ a | ( b * c ) ] the par is 0, a is 1, the times 2, b 3 and c 4: the times covers 2
  // to 4.
  std::size_t number = next++;
  if (s.is_atom()) {
    at.add(s.kind() == Kind::Atom, s.name(), number);
    return;
  }
  for (const Structure& e : s.elements()) number_atoms(e, next, at);
}

}  // namespace

std::size_t Name_places::slot_of(bool positive, std::string_view name) const {
  // The mask stands for a modulo, which needs a table size that is a power of two, and not zero.
  // Doubling the hash starts a name and its negation in neighbouring slots.
  std::size_t mask = m_slots.size() - 1, at = (std::hash<std::string_view>{}(name) * 2 + positive) & mask;
  while (m_slots[at].used && !(m_slots[at].positive == positive && m_slots[at].name == name)) at = (at + 1) & mask;
  return at;
}

void Name_places::seal() {
  // At least half the slots stay free, so a probe for an absent name meets a free one and ends: 4
  // entries get 8 slots, 5 get 16.
  std::size_t size = 8;
  while (size < 2 * m_added.size()) size *= 2;
  m_slots.assign(size, Slot{});
  // Remembers the slot of each entry, so that the last pass need not hash again.
  std::vector<std::uint32_t> slot(m_added.size());
  for (std::size_t i = 0; i < m_added.size(); ++i) {
    Slot& s = m_slots[slot[i] = static_cast<std::uint32_t>(slot_of(m_added[i].positive, m_added[i].name))];
    s.name = m_added[i].name, s.positive = m_added[i].positive, s.used = true;
    ++s.count;
  }
  std::uint32_t first = 0;
  // Turns counts into start offsets, then clears each count to serve as the fill position below.
  // With a added at 1 and 4, b at 2, and a's slot ahead of b's, a starts at 0, b at 2, and the
  // numbers end as 1, 4, 2.
  for (Slot& s : m_slots) s.first = first, first += s.count, s.count = 0;
  m_numbers.resize(m_added.size());
  for (std::size_t i = 0; i < m_added.size(); ++i) {  // in the order added: ascending within each name
    Slot& s = m_slots[slot[i]];
    m_numbers[s.first + s.count++] = m_added[i].number;
  }
  m_added = {};
}

std::span<const std::size_t> Name_places::of(bool positive, std::string_view name) const {
  // Before seal() there is no table, and slot_of() would have nothing to probe.
  if (m_slots.empty()) return {};
  const Slot& s = m_slots[slot_of(positive, name)];
  return s.used ? std::span<const std::size_t>(m_numbers.data() + s.first, s.count) : std::span<const std::size_t>{};
}

Atom_places::Atom_places(const Structure& s) {
  std::size_t next = 0;
  number_atoms(s, next, m_at);
  m_at.seal();
}

bool Atom_places::holds(bool positive, std::string_view name, std::size_t first, std::size_t size) const {
  std::span<const std::size_t> at = places(positive, name);
  // The first number not below the subtree's start decides: if it lies past the subtree, so do the
  // later ones. For b at 3, the subtree 2 of size 3 holds it, as 3 < 5.
  auto q = std::lower_bound(at.begin(), at.end(), first);
  return q != at.end() && *q < first + size;
}

bool Atom_places::holds(const Structure& atom, std::size_t first, std::size_t size) const {
  return holds(atom.kind() == Kind::Atom, atom.name(), first, size);
}

bool Atom_places::holds_dual_of(const Structure& atom, std::size_t first, std::size_t size) const {
  for (std::span<const std::size_t> at : places_of_duals_of(atom)) {
    auto q = std::lower_bound(at.begin(), at.end(), first);
    if (q != at.end() && *q < first + size) return true;
  }
  return false;
}

std::array<std::span<const std::size_t>, 2> Atom_places::places_of_duals_of(const Structure& atom) const {
  const std::string& name = atom.name();
  if (atom.kind() == Kind::NegAtom)  // the dual of the atom n, unless n is a unit: their duals are units
    return {Types::is_unit_name(name) ? std::span<const std::size_t>{} : places(true, name), std::span<const std::size_t>{}};
  // A unit has a second source of duals: for bot these are the places of -bot and of 1, matching
  // dual_atom().
  std::span<const std::size_t> unit = name == Types::bot_name   ? places(true, Types::one_name)
                                      : name == Types::one_name ? places(true, Types::bot_name)
                                                                : std::span<const std::size_t>{};
  return {places(false, name), unit};
}

namespace {

// Adds the atoms of s, the units aside, to counts by name: (positive, negated) occurrences.
template <class Counts>
void add_atoms(const Structure& s, Counts& counts) {
  for_each_atom(s, [&](const Structure& a) {
    if (Types::is_unit_name(a.name())) return;
    auto& c = counts[a.name()];
    (a.kind() == Kind::Atom ? c.first : c.second) += 1;
  });
}

}  // namespace

void count_atoms(const Structure& s, Atom_counts& counts) { add_atoms(s, counts); }

// Counted by views into s: no string made per atom.
std::optional<Imbalance> first_imbalance(const Structure& s) {
  // The keys point into the names held by s, so the name found is copied into a string before it
  // is returned.
  std::unordered_map<std::string_view, std::pair<long, long>> counts;
  add_atoms(s, counts);
  auto first = counts.end();
  // The map has no fixed order, so the scan goes through all names and keeps the least unbalanced
  // one, which makes the answer repeatable.
  for (auto at = counts.begin(); at != counts.end(); ++at)
    if (at->second.first != at->second.second && (first == counts.end() || at->first < first->first)) first = at;
  if (first == counts.end()) return std::nullopt;
  return Imbalance{std::string(first->first), first->second.first, first->second.second};
}

bool balanced(const Structure& s) { return !first_imbalance(s); }

// Doubled so that the half an ordinary atom weighs stays a whole number.
long twice_measure(const Structure& s) {
  switch (s.kind()) {
    case Kind::NegAtom: return Types::is_negated_bot(s) ? 2 : 1;
    case Kind::Atom: return Types::is_one(s) ? 2 : Types::is_bot(s) ? 0 : 1;
    case Kind::Par:
    case Kind::Times: {
      long sum = 0;
      for (const Structure& e : s.elements()) sum += twice_measure(e);
      // Signed, so that k - 1 is -1 for an empty list: an empty times gives 2, as 1 does, and an
      // empty par 0, as bot does. ( a * b ) gives 1 + 1 - 2 = 0.
      long k = static_cast<long>(s.elements().size());
      return s.kind() == Kind::Par ? sum : sum - 2 * (k - 1);
    }
  }
  return 0;
}

// Compared with 2 because the measure is doubled: [ a | -a ] passes, with one a of each sign and 1
// + 1 = 2.
bool has_unit_invariants(const Structure& s) { return balanced(s) && twice_measure(s) == 2; }

Bot_counts count_bots(const Structure& s) {
  Bot_counts counts;
  for_each_atom(s, [&](const Structure& atom) {
    // The name is the same for bot and -bot, so the kind picks the counter to raise.
    if (atom.name() == Types::bot_name) ++(atom.kind() == Kind::Atom ? counts.bots : counts.negated_bots);
  });
  return counts;
}

}  // namespace Prove
