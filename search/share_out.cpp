/*
 * Shares bundles of formulas out among M sides while keeping running totals of what each side
 * holds and could still receive. The constructor numbers the names locally, tabulates each item's
 * charges and measure, and fills the start state. solve then searches from that state, in which
 * place, bar and close make their changes through put, keeping supply, ways and forced in step.
 * take reads a side's share from the same state once the search has ended.
 */
#include "search/share_out.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Prove {

Share_out::Share_out(Share_out_context& context, Proof_structure structure, std::vector<Bundle> bundles, const std::vector<Id>& sides,
                     std::vector<std::uint32_t> side_roots, std::vector<std::uint32_t> closed)
    : m_context(context), m_bases(sides), m_items(std::move(bundles)), m_side_roots(std::move(side_roots)),
      m_closed(std::move(closed)), m_start{std::move(structure), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, false, true} {
  for (const Bundle& b : m_items)
    for (Id f : b.members) note_names(f);
  for (Id f : m_bases) note_names(f);
  // Sorted, the local numbers rise with the global names, so charges ordered by name stay ordered
  // after renumbering.
  std::sort(m_names.begin(), m_names.end());
  m_names.erase(std::unique(m_names.begin(), m_names.end()), m_names.end());
  K = m_items.size(), M = m_bases.size(), L = m_names.size();
  // The table is shared through the context and only this share-out's names are overwritten, so
  // the numbers hold until another share-out is set up.
  if (m_context.local_name.size() < m_context.formulas.names()) m_context.local_name.resize(m_context.formulas.names());
  for (std::size_t l = 0; l < L; ++l) m_context.local_name[m_names[l]] = static_cast<std::uint32_t>(l);
  m_start.left.assign(K, 0);
  m_start.barred.assign(K * M, 0);
  m_start.ways.assign(K, static_cast<std::int32_t>(M));
  std::vector<Local> charges;
  m_first_charge.push_back(0);
  for (std::size_t k = 0; k < K; ++k) {
    charges.clear();
    std::int32_t twice = 0;
    for (Id f : m_items[k].members) {
      local_charges(f, charges);
      twice += m_context.formulas[f].twice_measure;
    }
    // One member's charges come in the order of names already.
    if (m_items[k].members.size() > 1)
      std::sort(charges.begin(), charges.end(), [](const Local& x, const Local& y) { return x.name < y.name; });
    for (const Local& c : charges) {
      // The size test keeps the merge within this item; without it, a name that ends the previous
      // item's charges and begins this one's would be added to the previous item.
      if (m_charge_list.size() > m_first_charge.back() && m_charge_list.back().name == c.name) {
        m_charge_list.back().positive += c.positive;
        m_charge_list.back().negated += c.negated;
      } else {
        m_charge_list.push_back(c);
      }
    }
    m_first_charge.push_back(static_cast<std::uint32_t>(m_charge_list.size()));
    m_twice.push_back(twice);
    m_first_root.push_back(m_start.root_placed.size());
    m_start.root_placed.resize(m_start.root_placed.size() + m_items[k].roots.size(), 0);
    m_start.left[k] = static_cast<std::int32_t>(m_items[k].roots.size());
    // forced counts the items with a single side left to them; with one side in all, that is every
    // item from the start.
    if (m_items[k].side != any_side || M == 1) ++m_start.forced;
    if (m_items[k].side != any_side) {
      for (std::size_t i = 0; i < M; ++i) m_start.barred[k * M + i] = i != m_items[k].side;
      m_start.ways[k] = 1;
    }
    if (twice != 0) m_heaviest.push_back(static_cast<std::uint32_t>(k));
  }
  // One bit for each name, rounded up to whole words: 33 names take 2.
  W = (L + 31) / 32;
  // Each name's holders, and the items from the most uneven down.
  std::vector<std::uint32_t> unevenness(K, 0);
  m_first_holder.assign(L + 1, 0);
  for (std::size_t k = 0; k < K; ++k)
    for (const Local& c : charges_of(k)) {
      // Counted one slot up, so that the running sum below yields start offsets: holder counts 2,
      // 0, 3 become 0, 2, 2, 5, and name l's holders lie between entries l and l + 1.
      ++m_first_holder[c.name + 1];
      unevenness[k] += static_cast<std::uint32_t>(std::abs(c.positive - c.negated));
    }
  for (std::size_t l = 0; l < L; ++l) m_first_holder[l + 1] += m_first_holder[l];
  m_holders.resize(m_first_holder[L]);
  std::vector<std::uint32_t> next(m_first_holder.begin(), m_first_holder.end() - 1);
  for (std::size_t k = 0; k < K; ++k)
    for (const Local& c : charges_of(k)) m_holders[next[c.name]++] = static_cast<std::uint32_t>(k);
  // The furthest all copies of an item together can move a side's doubled measure; sorted
  // downwards, a scan can stop at the first item too light to matter.
  auto weight = [&](std::uint32_t k) { return m_items[k].roots.size() * static_cast<std::size_t>(std::abs(m_twice[k])); };
  std::stable_sort(m_heaviest.begin(), m_heaviest.end(), [&](std::uint32_t x, std::uint32_t y) { return weight(x) > weight(y); });
  m_most_uneven.resize(K);
  for (std::size_t k = 0; k < K; ++k) m_most_uneven[k] = static_cast<std::uint32_t>(k);
  std::stable_sort(m_most_uneven.begin(), m_most_uneven.end(),
                   [&](std::uint32_t x, std::uint32_t y) { return unevenness[x] > unevenness[y]; });
  m_start.placed.assign(K * M, 0);
  m_start.held.assign(M, 0);
  m_start.net_charge.assign(M * L, 0);
  m_start.wanting.assign(M * W, 0);
  m_start.twice.assign(M, 0);
  m_start.proved.assign(M, 0);
  m_start.least_held.assign(M, 0);
  for (std::size_t i = 0; i < M; ++i)
    m_start.clash = m_start.clash || !m_start.structure.set_label(m_side_roots[i], static_cast<std::int32_t>(i));
  // Closed roots are labelled from M up, so a label below M names a side: with M = 3 the second
  // closed root gets 4.
  for (std::size_t c = 0; c < m_closed.size(); ++c)
    m_start.clash = m_start.clash || !m_start.structure.set_label(m_closed[c], static_cast<std::int32_t>(M + c));
  for (std::size_t i = 0; i < M; ++i) {
    m_start.twice[i] = m_context.formulas[m_bases[i]].twice_measure;
    charges.clear();
    local_charges(m_bases[i], charges);
    for (const Local& c : charges) charge(m_start, i, c.name, c.positive - c.negated);
  }
  m_start.supply.assign(M * 2 * L, Supply{0, 0, 0});
  m_start.less.assign(M, 0);
  m_start.more.assign(M, 0);
  // Runs last because it needs the final bars and copy counts: only pairs still open may enter the
  // supply, as only those are withdrawn later.
  for (std::size_t k = 0; k < K; ++k)
    for (std::size_t i = 0; i < M; ++i)
      if (open(m_start, k, i)) supply(m_start, k, i, 1, m_start.left[k]);
}

// Adds copies of item k to what side i could still receive, or withdraws them when by is -1.
// Negative measures gather in less and positive ones in more, so with twice 3, less -2 and more 1
// the side can end no lower than 1 and no higher than 4.
void Share_out::supply(State& s, std::size_t k, std::size_t i, std::int32_t by, std::int32_t copies) const {
  std::int32_t& sum = m_twice[k] < 0 ? s.less[i] : s.more[i];
  put(sum, sum + by * copies * m_twice[k]);
  auto item = static_cast<std::uint32_t>(k);
  // Compared with the copies left before the change, so a caller must lower left only afterwards.
  bool all = copies == s.left[k];  // the item comes or goes as a whole
  for (const Local& c : charges_of(k))
    for (auto [at, n] : {std::pair{2 * c.name, c.negated}, std::pair{2 * c.name + 1, c.positive}})
      if (n > 0) {
        // Even entries hold negated occurrences, odd ones positive: with L = 3, name 2 on side 1
        // uses entries 10 and 11.
        Supply& supply = s.supply[i * 2 * L + at];
        put(supply.occurrences, supply.occurrences + by * copies * n);
        if (!all) continue;
        put(supply.items, supply.items + static_cast<std::uint32_t>(by));
        // Once a single supplier remains, the sum is its number: items 2, 5 and 9 give 16, and
        // withdrawing 2 and 9 leaves 5. Unsigned wrap-around makes adding the cast -1 a
        // subtraction.
        put(supply.item_sum, supply.item_sum + static_cast<std::uint32_t>(by) * item);
      }
}

void Share_out::bar(State& s, std::size_t k, std::size_t i) const {
  if (open(s, k, i)) supply(s, k, i, -1, s.left[k]);
  // A second bar on the same pair must not lower ways again.
  if (s.barred[k * M + i]) return;
  // Going from two sides to one makes the item forced, but only while it has copies to place.
  if (s.left[k] > 0 && s.ways[k] == 2) put(s.forced, s.forced + 1);
  put(s.ways[k], s.ways[k] - 1);
  put(s.barred[k * M + i], std::uint8_t{1});
}

void Share_out::close(State& s, std::size_t i) const {
  for (std::size_t k = 0; k < K; ++k)
    if (open(s, k, i)) bar(s, k, i);
}

// Keeps the wanting bit set exactly while the net charge is nonzero; name 37 is bit 5 of word 1.
void Share_out::charge(State& s, std::size_t i, std::uint32_t l, std::int32_t by) const {
  std::int32_t& net = s.net_charge[i * L + l];
  put(net, net + by);
  std::uint32_t bit = std::uint32_t{1} << (l % 32);
  std::uint32_t& word = s.wanting[i * W + l / 32];
  put(word, net != 0 ? word | bit : word & ~bit);
}

Verdict Share_out::solve(bool followable) {
  m_followable = followable;
  m_trail = &m_context.trail;
  // Marked before the structure starts recording, so that the destructor forgets everything
  // written from here on.
  m_first_write = m_trail->mark();
  m_start.structure.record_to(m_trail);
  return search(m_start, 0);
}

// The writes of a share-out search that has ended are not taken back: its state is the share-out
// found, or is dropped with it.
Share_out::~Share_out() {
  if (m_trail) m_trail->forget(m_first_write);
}

std::vector<Id> Share_out::take(std::size_t i) const {
  std::vector<Id> out = share(m_start, i);
  std::sort(out.begin(), out.end());
  return out;
}

// A bundle placed twice contributes its members twice; the side's own base is not included.
std::vector<Id> Share_out::share(const State& s, std::size_t i) const {
  std::vector<Id> out;
  for (std::size_t k = 0; k < K; ++k)
    for (std::int32_t c = 0; c < s.placed[k * M + i]; ++c)
      out.insert(out.end(), m_items[k].members.begin(), m_items[k].members.end());
  return out;
}

// Holds when at most one side has a base that is neither bot nor interacting with its share.
bool Share_out::followable(const State& s) const {
  std::size_t fixed = 0;
  for (std::size_t i = 0; i < M; ++i)
    fixed += m_bases[i] != m_context.formulas.bot() && !m_context.formulas.interacting(m_bases[i], share(s, i));
  return fixed <= 1;
}

void Share_out::note_names(Id f) {
  for (const Charge& c : m_context.formulas[f].charges) m_names.push_back(c.name);
}

void Share_out::local_charges(Id f, std::vector<Local>& out) const {
  for (const Charge& c : m_context.formulas[f].charges)
    out.push_back({m_context.local_name[c.name], c.positive, c.negated});  // numbered as the share-out was set up
}

// Places one copy of item k on side i; a copy of SIZE_MAX lets it pick. A root already labelled
// with this side is preferred, which saves the unlabelled ones for other sides. On a clash it
// returns before any count changes, so callers must check clash.
void Share_out::place(State& s, std::size_t k, std::size_t i, std::size_t copy) {
  const auto& roots = m_items[k].roots;
  auto label = static_cast<std::int32_t>(i);
  for (std::size_t c = 0; c < roots.size() && copy == SIZE_MAX; ++c)
    if (!s.root_placed[m_first_root[k] + c] && s.structure.label(roots[c]) == label) copy = c;
  for (std::size_t c = 0; c < roots.size() && copy == SIZE_MAX; ++c)
    if (!s.root_placed[m_first_root[k] + c] && s.structure.label(roots[c]) == Proof_structure::no_label) copy = c;
  if (copy == SIZE_MAX || !s.structure.set_label(roots[copy], label)) {
    put(s.clash, true);  // every copy left is tied to another side
    return;
  }
  put(s.root_placed[m_first_root[k] + copy], std::uint8_t{1});
  put(s.dirty, true);
  for (std::size_t j = 0; j < M; ++j)  // one copy less open to each side, and the last the item with it
    if (open(s, k, j)) supply(s, k, j, -1, 1);
  put(s.left[k], s.left[k] - 1);
  // With its last copy placed, an item that had one side left no longer waits to be forced.
  if (s.left[k] == 0 && s.ways[k] <= 1) put(s.forced, s.forced - 1);
  put(s.placed[k * M + i], s.placed[k * M + i] + 1);
  put(s.held[i], s.held[i] + 1);
  for (const Local& c : charges_of(k)) charge(s, i, c.name, c.positive - c.negated);
  put(s.twice[i], s.twice[i] + m_twice[k]);
}

}  // namespace Prove
