#include "search/net_derivation.h"

#include <string>
#include <unordered_map>

#include "rules/atoms.h"
#include "rules/canonical.h"
#include "rules/choices.h"
#include "rules/internal_error.h"
#include "rules/menu.h"

namespace Prove {

using Types::Kind;

namespace {

constexpr std::string_view link_prefix = " link";  // a leading blank, which no input holds

Structure named(const Structure& atom, const std::string& name) {
  return atom.kind() == Kind::Atom ? Structure::atom(name) : Structure::neg_atom(name);
}

// The net's links of two atoms, their names kept per link, and the structure with them named apart.
class Link_names {
 public:
  Link_names(const Structure& s, const Net& net) {
    std::vector<Structure> leaves = leaves_of(s);
    std::vector<std::size_t> link_of(leaves.size() + 1, SIZE_MAX);
    for (auto [x, y] : net.links) {
      if (is_negated_bot(leaves[x - 1]) || is_negated_bot(leaves[y - 1])) continue;
      link_of[x] = link_of[y] = m_names.size();
      m_names.push_back(leaves[x - 1].name());
    }
    std::size_t n = 0;
    m_renamed = sort_structure(with_atoms_replaced(s, [&](const Structure& a) {
      std::size_t k = link_of[++n];
      return k == SIZE_MAX ? a : named(a, std::string(link_prefix) + std::to_string(k));
    }));
  }
  const Structure& renamed() const { return m_renamed; }
  Structure named_back(const Structure& r) const {
    return with_atoms_replaced(r, [&](const Structure& a) {
      if (a.name().rfind(link_prefix, 0) != 0) return a;
      return named(a, m_names[std::stoul(a.name().substr(link_prefix.size()))]);
    });
  }

 private:
  std::vector<std::string> m_names;  // per link of two atoms, their name
  Structure m_renamed;
};

// The dialogue's choice of the rule on s whose result is `target` but for the order of its lists.
Move step_on(const Rule& rule, const Structure& s, const Structure& target) {
  std::vector<Instance> listed = offered_instances(rule, s);
  for (std::size_t i = 0; i < listed.size(); ++i)  // the results made one at a time, up to the one wanted
    if (Structure result = apply(rule, listed[i], s); sort_structure(result) == target)
      return {menu_number(rule), i + 1, listed.size(), std::move(result)};
  internal_error(18);  // the renamed step is a step on s
}

// Where reform takes each leaf of s: per leaf number - 1, its number in reform(s).
std::vector<std::size_t> leaves_carried(const Structure& s, const std::function<Structure(const Structure&)>& reform) {
  Structure fresh = fresh_atoms(s);
  std::unordered_map<const std::string*, std::size_t> now;  // a leaf's node, known by where its name is kept
  for (const Structure& leaf : leaves_of(reform(fresh))) now[&leaf.name()] = now.size() + 1;
  std::vector<std::size_t> moved;
  for (const Structure& leaf : leaves_of(fresh)) moved.push_back(now.at(&leaf.name()));
  return moved;
}

}  // namespace

Net_derivation derivation_of_net(const Structure& s, const Net& net, const Search_request& request) {
  Link_names names(s, net);
  Search_result found = search(names.renamed(), request);
  Net_derivation out;
  out.verdict = found.verdict, out.limit = found.limit;
  if (found.verdict != Verdict::Derivable) return out;
  start_history(out.history, s);
  for (const Move& m : found.moves) {
    const Rule* rule = menu[m.menu_choice].rule;
    if (!rule) continue;  // backtrack: a proof of the unit typed
    Move taken = step_on(*rule, out.history.steps.back().structure, sort_structure(names.named_back(m.result)));
    record_step(out.history, std::string(rule->label), taken.result);
    out.moves.push_back(std::move(taken));
  }
  return out;
}

Net net_carried_back(const Net& net, const Structure& s, const std::function<Structure(const Structure&)>& reform) {
  std::vector<std::size_t> moved = leaves_carried(s, reform), back(moved.size() + 1);
  for (std::size_t k = 0; k < moved.size(); ++k) back[moved[k]] = k + 1;
  Net out;
  for (auto [x, y] : net.links) out.links.push_back({back[x], back[y]});
  for (std::size_t k : net.ones) out.ones.push_back(back[k]);
  for (auto [b, t] : net.jumps) out.jumps.push_back({back[b], back[t]});
  return out;
}

}  // namespace Prove
