#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/allowance.h"
#include "search/proof_structure.h"
#include "search/trail.h"
#include "search/verdict.h"
#include "types/structure.h"

namespace Prove {

using Types::Structure;

bool is_canonical(const Structure& s);         // no compound of fewer than two elements, no par in a par, no times in a times
bool has_negated_bot(const Structure& s);      // -bot anywhere
Structure canonical_form(const Structure& s);  // every one-element bracket unwrapped at every depth, lists spliced, sorted

struct Out_of_time {};  // the deadline has passed, or another lane has reached the verdict
// The formulas of what is being decided take more memory than the search was given: a structure
// nested many thousands deep, whose every level holds the names below it.
struct Out_of_memory {};

// Searches of one structure may run side by side in lanes, each taking its own way among equally
// good choices; the first lane to reach a verdict gives it, and the others then give up.
struct Lane {
  int index = 0;                       // 0: the way a search alone takes
  std::atomic<int>* winner = nullptr;  // the lane that gives the verdict, -1 while none has
  std::function<void()> slow;          // called once, when the search has gone on for slow_after
  std::chrono::steady_clock::duration slow_after = std::chrono::milliseconds(100);
};

// Decides structures in canonical form without -bot. There the dialogue's rules derive a structure
// exactly when the one-sided sequent calculus of MLL with units proves the sequent of its par's
// elements, and that is decided here by focused proof search: pars and bots are taken apart at
// once, then a times is chosen and the rest of the sequent shared out among its elements. Of each
// name one sign is positive; a positive atom of the times takes exactly its dual from the rest, a 1
// takes nothing, and only the other elements share the rest, each share balanced and of measure 1.
// Each sequent's proof structure prunes: a cycle that every linking of its atoms must close refutes
// a sequent, a focus or a share-out, and so do parts of a sequent that no linking and no jump of its
// bots can bring together. Before its search, a small sequent is given a few steps per formula to be
// decided through its proof nets, which settles most small ones at once. Verdicts are remembered by
// sorted sequent, with the winning split of every provable one; the search starts afresh with
// growing allowances, none below one in proportion to the sequent, each attempt taking the focuses
// in an order of its own, those that earlier attempts ran out in last, and keeps every verdict reached
// while they fit in the memory given.
class Sequent_prover {
 public:
  using Id = std::uint32_t;  // an interned formula: equal formulas, up to the order of lists, share one
  using Sequent = std::vector<Id>;  // sorted: a multiset of atoms, 1s and times

  struct Split {                             // how a provable sequent with a times is proved
    Id focus;                                // the times taken apart
    std::vector<std::vector<Id>> takes;      // per element of the focus, in its order: what it takes of the rest
  };

  // About as many bytes as the verdicts remembered may take: past them, the next attempt starts with
  // none, so that a long search of a big structure does not take the machine's memory.
  static constexpr std::size_t default_memory = std::size_t{256} << 20;
  // The interned formulas may take this many times the memory given, and never less than
  // least_bound: past it, Out_of_memory. A formula holds the counts of every name in it, so a chain
  // of nestings takes its size times its depth; without a bound, one a few tens of thousands deep
  // would take the machine's memory.
  static constexpr std::size_t formula_memory_factor = 8;
  static constexpr std::size_t least_bound = std::size_t{64} << 20;

  // What the prover reasons with beside the focused search, each of which may be left out to check
  // the others against.
  struct Techniques {
    bool nets = true;          // small sequents decided through their proof nets first
    bool two_cycles = true;    // cycles of two premise edges, or of a premise edge and a link, refute
    bool root_linking = true;  // the root's proof nets searched between attempts, with a budget that doubles
    std::size_t root_linking_from = links_most_formulas + 1;  // formulas of the root: smaller ones get the per-sequent one
  };
  Sequent_prover(std::chrono::steady_clock::time_point deadline, Techniques techniques, std::size_t memory = default_memory);
  // `with_nets`: whether sequents are also decided through their proof nets (the search alone otherwise).
  explicit Sequent_prover(std::chrono::steady_clock::time_point deadline, bool with_nets = true,
                          std::size_t memory = default_memory);
  ~Sequent_prover();

  static constexpr Id no_formula = UINT32_MAX;

  void enter(Lane lane);  // searches as this lane from now on
  // Out_of_time when the deadline has passed or another lane has the verdict; calls the lane's
  // `slow` when due.
  void check_time();
  bool claim();  // whether this lane gives the verdict it reached: false when another lane came first
  std::size_t steps() const { return m_steps; }  // taken so far, every search and allowance together

  bool derivable(const Structure& s);      // s canonical and without -bot
  std::optional<bool> derivable_within(const Structure& s, std::size_t steps);  // nothing when it takes more steps

  Id formula(const Structure& s);                // interns s, a canonical structure without -bot
  Sequent sequent(const std::vector<Id>& formulas) const;  // pars opened into their elements, bots dropped, sorted
  bool provable(const Sequent& sequent);         // the sequent calculus proves it
  Split split(const Sequent& sequent);           // a proved sequent's split (it has a times); focus no_formula if none
  // A split of a provable sequent whose sides but one, and but those of bots, can each take in the
  // formulas they share one by one, each next to a dual of an atom of the element or of one taken in
  // before it (as the dialogue's dlis moves them); focus no_formula if there is none.
  Split followable_split(const Sequent& sequent);
  const std::vector<Id>& elements_of(Id f) const;  // a par's or times' elements, sorted

 private:
  enum class Tag : std::uint8_t { Literal, One, Bot, Par, Times };
  struct Charge {  // occurrences of one name
    std::uint32_t name;
    std::int32_t positive, negated;
  };
  struct Formula {
    Tag tag;
    bool negated;
    std::uint32_t name;
    std::vector<Id> elements;     // sorted
    std::int32_t twice_measure;   // 2M: atom 1, 1 2, bot 0; par: sum; times of k: sum - 2(k-1)
    std::vector<Charge> charges;  // per name, the units aside, ascending by name
    std::vector<Charge> demand;   // per name: the most occurrences of each sign that a times inside needs in all
    std::uint32_t nodes = 1;      // in its tree: itself and its subformulas' occurrences
  };
  struct Key_hash {
    std::size_t operator()(const std::vector<std::uint32_t>& key) const;
  };
  struct Known {  // what is remembered of a sequent decided
    bool provable;
    bool split_found;  // a sequent proved by its proof net alone has its split found when asked for
    Split split;
  };
  struct Focus_record {  // of a times, over the attempts so far
    std::uint32_t tried = 0;    // taken as the focus
    std::uint32_t ran_out = 0;  // of those, still being tried when an allowance ran out
  };
  static constexpr std::size_t first_allowance = 1024;   // the least allowance of any, and luby()'s unit in one way of two
  static constexpr std::size_t allowance_per_node = 10;  // the least allowance of any, per node of the sequent's formulas
  static constexpr std::size_t many_occurrences = 16;    // of a name, on average: a sequent whose proof needs long attempts
  // How far back a focus goes for each time it was being tried when an allowance ran out, per time
  // tried: on big derivable structures 16 decides more within a few seconds than 4, and 64 fewer.
  static constexpr std::uint32_t ran_out_weight = 16;
  static constexpr std::size_t links_allowance = 4;     // per formula: steps the search for a proof net may take
  // The most formulas of a sequent that is first put to the search for a proof net: that search
  // settles small sequents at once, and on bigger ones costs more than it saves.
  static constexpr std::size_t links_most_formulas = 24;
  // The root's own search for a proof net, between attempts while it has taken no more steps than
  // they have: its first budget, doubled at each run. Run to its end, it refutes exactly; on the
  // near-misses of 200 and 300 atoms, a few thousand steps refute most.
  static constexpr std::size_t root_links_first = 1024;
  // A step of the search for a proof net walks the whole structure: it weighs as much as a step of
  // the focused search per this many nodes. Measured on near-misses of 200 and 500 atoms: a step of
  // it 20 and 67 us, a step of the focused search about 4 us, with 250 and 612 nodes.
  static constexpr std::size_t links_step_nodes = 32;

  Id dual(Id literal) const;  // the literal of the other sign, or no_formula when it never occurred
  Id intern(Formula f);
  Id literal(bool negated, const std::string& name);
  Id compound(Tag tag, const std::vector<Id>& list);  // interned without its units, nested lists spliced
  bool passes_counts(const Sequent& sequent);  // balance, measure, and what each times inside needs from outside
  Proof_structure::Shape shape(Id f) const;  // the formula's node, as a proof structure reads it
  Proof_structure structure(const std::vector<Id>& roots) const;  // the formulas as separate trees; root i is node i
  Verdict forced_net(const Sequent& sequent) const;  // the proof structure of the links no choice can avoid
  bool search(const Sequent& sequent, Split& split);     // tries each times as the focus
  Verdict try_focus(const Sequent& sequent, Id focus, const std::vector<bool>& positive, Split& split);
  template <class Attempt>
  Verdict within(std::size_t steps, Attempt&& attempt);  // the attempt's outcome, Unknown when it takes more steps
  // The attempt on the sequent, made afresh until it is Proved or Refuted: whether Proved.
  // With `root`, the sequent is also put to its own search for a proof net between attempts.
  template <class Attempt>
  bool restarting(Attempt&& attempt, const Sequent& sequent, bool root = false);
  bool interacting(Id element, std::vector<Id> movers) const;  // every mover taken in one by one, as above
  // Decides a sequent through its proof nets (search/net_search.h): no linking of its atoms and jumps of
  // its bots that makes a proof net means no proof. A linking found is turned into a proof: each
  // link's atoms renamed apart, the renamed sequent proved by the sequent search, which then has no
  // choice of partners, and its proof recorded for the sequents it proves under their own names.
  // Unknown when `steps` run out first.
  Verdict decide_by_links(const Sequent& sequent, std::size_t steps);
  Id unrenamed(Id f, std::unordered_map<Id, Id>& back);
  // The verdict in m_known, its bytes counted; one already there stays unless `replace`.
  Known& remember(const Sequent& sequent, Known verdict, bool replace);
  void record_proof(const Sequent& renamed, std::unordered_map<Id, Id>& back);
  class Sharing;  // the search for a share-out of the rest: search/sequent_sharing.h
  void tick();                               // one step: Out_of_time past the deadline, Allowances::Spent past an allowance
  static std::size_t luby(std::size_t i);    // 1, 1, 2, 1, 1, 2, 4, ...
  std::uint64_t noise();                     // 0 in the first attempt, random in later ones
  void skip_noise(std::size_t draws);        // as many noise() calls, their values unused

  std::vector<Formula> m_formulas;
  std::unordered_map<std::vector<std::uint32_t>, Id, Key_hash> m_interned;
  std::unordered_map<std::string, std::uint32_t> m_names;
  std::unordered_map<Structure, Id, Types::Structure_hash> m_of_structure;
  std::unordered_map<Sequent, Known, Key_hash> m_known;
  std::size_t m_known_bytes = 0;  // about: keys, splits and the table's own
  std::size_t m_formula_bytes = 0;  // about: the interned formulas, their keys, and the structures met
  std::size_t m_checked_bytes = 0;  // m_formula_bytes when the time was last checked while interning
  std::size_t m_memory;
  Trail m_trail;  // the share-out searches under way, outermost first: their writes since each answer
  Id m_one, m_bot;
  std::chrono::steady_clock::time_point m_deadline;
  Lane m_lane;
  std::chrono::steady_clock::time_point m_slow_at;
  std::size_t m_steps = 0;
  std::uint64_t m_random = 0;
  std::uint64_t m_seed = 0;          // which way the current attempt takes among equally good choices
  Allowances m_allowances;  // of the attempts under way
  std::vector<Focus_record> m_focus_records;  // per formula, those of the times taken as focuses
  std::vector<Id> m_focus_path;               // the focuses being tried, outermost first
  std::vector<std::int32_t> m_positive, m_negated;  // scratch counts by name
  std::vector<std::uint32_t> m_local_name;          // scratch, by name: its number in a share-out being set up
  Techniques m_techniques;
  bool m_renamed = false;  // proving a sequent whose links are its names
  const Sequent* m_followable = nullptr;  // the sequent whose split must be followable, while one is looked for
};

template <class Attempt>
inline Verdict Sequent_prover::within(std::size_t steps, Attempt&& attempt) {
  return m_allowances.within(m_steps, steps, attempt).value_or(Verdict::Unknown);
}

}  // namespace Prove
