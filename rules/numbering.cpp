#include "rules/numbering.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "rules/canonical.h"

namespace Prove {

namespace {

constexpr std::size_t none = SIZE_MAX;

struct Group {        // instances known to give one result
  Instance last;      // the last of them in the rule's order: the one the listing keeps
  std::size_t order;  // its place in that order
};

// Normalising a result of s has nothing to do but around the rewrite.
bool is_settled(const Structure& s) {
  return !(s.shape() & (Types::shape_singleton | Types::shape_par_in_par | Types::shape_times_in_times));
}

// The unit rules' next instance in the same list, one place on: removing either unit of such a run
// leaves the same list.
bool follows_in_list(const Instance& earlier, const Instance& later) {
  const Path& p = earlier.first.path;
  const Path& q = later.first.path;
  return p.size() == q.size() && p.back() + 1 == q.back() && std::equal(p.begin(), p.end() - 1, q.begin());
}

// The lists on the way to the last path asked about, kept from one path to the next: the instances
// come in the walk's order, so that each path mostly shares its start with the one before.
class Path_cursor {
 public:
  explicit Path_cursor(const Structure& s) : m_lists{s}, m_singletons{0} {}
  void go(const Path& to) {  // to the list holding the element at `to`
    std::size_t shared = 0;
    while (shared < m_path.size() && shared + 1 < to.size() && m_path[shared] == to[shared]) ++shared;
    m_path.resize(shared), m_lists.resize(shared + 1), m_singletons.resize(shared + 1);
    for (std::size_t d = shared; d + 1 < to.size(); ++d) {
      m_singletons.push_back(m_singletons.back() + (m_lists.back().elements().size() == 1));
      m_lists.push_back(m_lists.back().elements()[static_cast<std::size_t>(to[d] - 1)]);
      m_path.push_back(to[d]);
    }
  }
  const Structure& list() const { return m_lists.back(); }
  const Structure* parent() const { return m_lists.size() > 1 ? &m_lists[m_lists.size() - 2] : nullptr; }
  bool has_singleton_above() const { return m_singletons.back() > 0; }  // a list of one element holds it

 private:
  Path m_path;                            // of the list
  std::vector<Structure> m_lists;         // from the root down to the list
  std::vector<std::size_t> m_singletons;  // per list: how many of the lists above it have one element
};

// Where each unit stands once s is normalised (without the sort: the unit rules keep the order),
// for a structure that is not settled.
class Normal_places {
 public:
  struct Place {
    std::size_t list, position, run;  // its list, its position there, where its run of equal units begins
  };
  Normal_places(const Structure& s, std::string_view unit) : m_normal(normalise(s, false)) {
    std::vector<std::size_t> open;  // the lists entered, by depth
    for_each_list(m_normal, [&](const Structure& compound, const Path& path) {
      open.resize(path.size());
      m_lists.push_back({open.empty() ? none : open.back(), path.empty() ? 0 : static_cast<std::size_t>(path.back())});
      open.push_back(m_lists.size() - 1);
      return [&, id = open.back(), run = none](std::size_t i) mutable {
        const Structure& e = compound.elements()[i];
        if (!e.is_atom_named(unit)) {
          run = none;
          return;
        }
        if (run == none) run = i;
        if (!m_places.try_emplace(&e.name(), Place{id, i, run}).second) m_twice = true;
      };
    });
  }
  // Where this very unit stands; nothing when some unit node stands at two places, which cannot be told apart.
  const Place* find(const Structure& unit) const {
    if (m_twice) return nullptr;
    auto found = m_places.find(&unit.name());
    return found == m_places.end() ? nullptr : &found->second;
  }
  Structure without(const Place& place) const {  // the normal form with that unit removed
    Path path{static_cast<std::int64_t>(place.position) + 1};
    for (std::size_t l = place.list; m_lists[l].parent != none; l = m_lists[l].parent)
      path.push_back(static_cast<std::int64_t>(m_lists[l].position));
    std::reverse(path.begin(), path.end());
    return remove_at(path, m_normal);
  }

 private:
  struct List_place {
    std::size_t parent, position;  // the list holding it (none for the root) and its position there, from 1
  };
  Structure m_normal;
  std::vector<List_place> m_lists;                         // in the walk's order
  std::unordered_map<const std::string*, Place> m_places;  // a unit, known by where its name is kept
  bool m_twice = false;
};

// Whether removing the unit at `unit`, in the cursor's list, gives s normalised with only that unit
// removed. Normalising then decides everywhere as it does for s: the list keeps two elements or
// more; or, of two, the other takes the list's place and lands where the unit did (in the list of
// the same kind above, or as the root of the same kind), with no list above it of one element,
// whose unwrapping would pass it by, and none within it.
bool leaves_only_the_unit(const Path_cursor& at, const Path& unit) {
  const Structure& list = at.list();
  if (list.elements().size() >= 3) return true;
  if (list.elements().size() != 2 || at.has_singleton_above()) return false;
  const Structure& other = list.elements()[unit.back() == 1 ? 1 : 0];
  if (other.is_compound() && (other.shape() & Types::shape_singleton)) return false;
  if (!at.parent()) return other.is_compound() && other.kind() == list.kind();
  return at.parent()->kind() == list.kind();
}

// Instances known to give one result, and how that result is made when it must be.
class Grouping {
 public:
  // `named`: whether the listing's instances are wanted, or only the place of the asked one's.
  Grouping(const Rule& rule, const Structure& s, const std::function<void()>& each, const Instance* asked, bool named)
      : m_rule(rule), m_s(s), m_each(each), m_settled(is_settled(s)), m_named(named) {
    if (rule.removes && m_settled) {
      m_asked_instance = asked && asked->second == empty_position() ? asked : nullptr;
      Path path;
      if (s.is_compound()) walk_units(s, path, m_asked_instance != nullptr);
      return;
    }
    std::size_t order = 0;
    rule.each_instance(s, [&](Instance&& instance) {
      if (each) each();
      std::size_t g = group_of(instance);
      if (asked && m_asked == none && instance == *asked) m_asked = g;
      if (g == m_groups.size()) {
        m_groups.push_back({std::move(instance), order});
        m_normal_place.push_back(m_found);
        m_alone.push_back(false);
      } else {
        m_groups[g] = {std::move(instance), order};
      }
      ++order;
    });
  }

  std::vector<Group>& groups() { return m_groups; }
  std::size_t asked() const { return m_asked; }  // the group of the instance asked about
  bool is_alone(std::size_t g) const { return m_alone[g]; }  // no other group can give its result
  std::size_t hash(std::size_t g) const {
    if (m_rule.unordered_result && m_settled) return m_rule.unordered_result(m_groups[g].last, m_s);
    return result(g).hash();
  }
  Structure result(std::size_t g) const {
    if (m_each) m_each();
    if (m_normal_place[g]) return m_normal->without(*m_normal_place[g]);
    return apply(m_rule, m_groups[g].last, m_s);
  }

 private:
  // A unit rule's runs on a settled structure, walked a chunk at a time: a chunk of nothing but the
  // unit goes on with a run at once. A run in a list of three or more is alone: removing one of its
  // units gives s with that list one shorter, and no other removal does (another list would differ
  // in size somewhere; one that unwraps a list gives a smaller structure). Its instance is made only
  // when the instances are wanted. `on_asked`: the list is on the way to the asked instance's.
  void walk_units(const Structure& list, Path& path, bool on_asked) {
    const Unit_removal& removes = *m_rule.removes;
    const Types::List& elements = list.elements();
    bool context = list.kind() == removes.list, in_run = false, alone = elements.size() > 2;
    std::size_t asked_at = none;
    if (on_asked && path.size() + 1 == m_asked_instance->first.path.size() && m_asked_instance->first.path.back() >= 1)
      asked_at = static_cast<std::size_t>(m_asked_instance->first.path.back() - 1);
    auto unit_at = [&](std::size_t i, const Structure& e) {  // the unit at position i goes on with a run or starts one
      if (!in_run) {
        m_groups.push_back({{}, m_groups.size()});
        m_normal_place.push_back(nullptr);
        m_alone.push_back(alone);
      }
      in_run = true;
      if (!alone || m_named) m_groups.back().last = Instance{{extended(path, i), e}, empty_position()};
      if (i == asked_at && e == m_asked_instance->first.structure) m_asked = m_groups.size() - 1;
    };
    for (std::size_t c = 0; c < elements.chunk_count(); ++c) {
      if (m_each) m_each();
      const Types::List::Chunk& chunk = elements.chunk(c);
      std::size_t start = elements.chunk_start(c);
      chunk.survey();
      bool atoms = chunk.kinds == (1u << static_cast<unsigned>(Types::Kind::Atom));
      if (atoms && chunk.is_uniform && context && chunk.data()[0].is_atom_named(removes.unit)) {
        if (asked_at >= start && asked_at < start + chunk.size) unit_at(asked_at, chunk.data()[asked_at - start]);
        unit_at(start + chunk.size - 1, chunk.data()[chunk.size - 1]);
        continue;
      }
      for (std::size_t k = 0; k < chunk.size; ++k) {
        const Structure& e = chunk.data()[k];
        if (context && e.is_atom_named(removes.unit)) {
          unit_at(start + k, e);
          continue;
        }
        in_run = false;
        if (e.is_atom()) continue;
        const Path& to = m_asked_instance ? m_asked_instance->first.path : path;
        bool towards = on_asked && path.size() + 1 < to.size() && to[path.size()] == static_cast<std::int64_t>(start + k + 1);
        path.push_back(static_cast<std::int64_t>(start + k + 1));
        walk_units(e, path, towards);
        path.pop_back();
      }
    }
  }

  // A rule that sorts groups by key. A unit rule groups a run of units in one list; on a structure
  // not settled, where normalising leaves all but the unit as it would, a run in the normal form.
  std::size_t group_of(const Instance& instance) {
    m_found = nullptr;
    if (m_rule.key) return m_by_key.try_emplace(m_rule.key(instance), m_groups.size()).first->second;
    if (!m_settled) {
      if (!m_cursor) m_cursor.emplace(m_s);
      m_cursor->go(instance.first.path);
      if (leaves_only_the_unit(*m_cursor, instance.first.path)) {
        if (!m_normal) m_normal.emplace(m_s, instance.first.structure.name());
        if ((m_found = m_normal->find(instance.first.structure))) {
          m_last_in_list = false;
          return m_by_run.try_emplace({m_found->list, m_found->run}, m_groups.size()).first->second;
        }
      }
    }
    bool follows = m_last_in_list && follows_in_list(m_groups.back().last, instance);
    m_last_in_list = true;
    return follows ? m_groups.size() - 1 : m_groups.size();
  }

  struct Pair_hash {
    std::size_t operator()(const std::pair<std::size_t, std::size_t>& p) const { return p.first * 1000003 + p.second; }
  };
  const Rule& m_rule;
  const Structure& m_s;
  const std::function<void()>& m_each;
  bool m_settled, m_named;
  std::vector<Group> m_groups;
  std::vector<bool> m_alone;  // per group: no other group can give its result
  const Instance* m_asked_instance = nullptr;  // for walk_units
  std::vector<const Normal_places::Place*> m_normal_place;  // per group: its run in the normal form, when so grouped
  std::size_t m_asked = none;
  std::unordered_map<Result_key, std::size_t, Result_key_hash> m_by_key;
  std::optional<Path_cursor> m_cursor;
  std::optional<Normal_places> m_normal;
  std::unordered_map<std::pair<std::size_t, std::size_t>, std::size_t, Pair_hash> m_by_run;  // (list, run) -> group
  const Normal_places::Place* m_found = nullptr;  // of the instance just grouped
  bool m_last_in_list = false;                    // the last group made is a run in s's own list
};

struct Listing {
  std::vector<Instance> listed;  // the listing's instances, in its order, unless an instance is asked about
  std::size_t offered = 0;       // how many choices it holds
  std::size_t asked = none;      // the place there of the asked instance's choice
};

// Groups with equal results made one class, each named by its latest group: those alone at once,
// the others met by hash, and where hashes meet their results made and compared.
Listing listing(const Rule& rule, const Structure& s, const std::function<void()>& each, const Instance* asked) {
  Grouping grouping(rule, s, each, asked, !asked);
  std::vector<Group>& groups = grouping.groups();
  std::vector<std::size_t> class_of(groups.size(), none), latest;  // per group its class; per class its latest group
  auto open_class = [&](std::size_t g) {
    class_of[g] = latest.size();
    latest.push_back(g);
  };
  std::vector<std::pair<std::size_t, std::size_t>> by_hash;  // (hash, group), to be sorted
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (grouping.is_alone(g))
      open_class(g);
    else
      by_hash.emplace_back(grouping.hash(g), g);
  }
  std::sort(by_hash.begin(), by_hash.end());
  for (auto met = by_hash.begin(); met != by_hash.end();) {
    auto end = std::find_if(met, by_hash.end(), [&](const auto& h) { return h.first != met->first; });
    if (end - met == 1) {
      open_class((met++)->second);
      continue;
    }
    std::vector<std::pair<std::size_t, Structure>> results;  // per class met here: the class, its result
    for (; met != end; ++met) {
      std::size_t g = met->second;
      Structure r = grouping.result(g);
      auto same = std::find_if(results.begin(), results.end(), [&](const auto& c) { return c.second == r; });
      if (same == results.end()) {
        open_class(g);
        results.emplace_back(class_of[g], std::move(r));
      } else {
        class_of[g] = same->first;
        if (groups[g].order > groups[latest[same->first]].order) latest[same->first] = g;
      }
    }
  }
  // A unit rule finds its instances in their order (each one's path before those below it).
  auto before = [&](std::size_t a, std::size_t b) {
    return rule.key ? groups[latest[a]].last < groups[latest[b]].last : groups[latest[a]].order < groups[latest[b]].order;
  };
  Listing out;
  std::size_t asked_group = grouping.asked();
  if (asked) {  // the asked one's place is the number of choices before it: no sort is needed
    if (asked_group != none)
      out.asked = static_cast<std::size_t>(std::count_if(latest.begin(), latest.end(), [&](std::size_t g) {
        return before(class_of[g], class_of[asked_group]);
      }));
    out.offered = latest.size();
    return out;
  }
  std::vector<std::size_t> sorted(latest.size());
  std::iota(sorted.begin(), sorted.end(), 0);
  std::sort(sorted.begin(), sorted.end(), before);
  for (std::size_t c : sorted) out.listed.push_back(std::move(groups[latest[c]].last));
  out.offered = latest.size();
  return out;
}

}  // namespace

Listed_place listed_place(const Rule& rule, const Instance& instance, const Structure& s, const std::function<void()>& each) {
  Listing l = listing(rule, s, each, &instance);
  return {l.asked == none ? 0 : l.asked + 1, l.offered};
}

std::vector<Instance> listed_instances(const Rule& rule, const Structure& s, const std::function<void()>& each) {
  return listing(rule, s, each, nullptr).listed;
}

}  // namespace Prove
