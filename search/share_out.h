#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "search/budget.h"
#include "search/formulas.h"
#include "search/noise.h"
#include "search/proof_structure.h"
#include "search/trail.h"

namespace Prove {

struct Share_out_context {  // what every share-out of one prover works with
  const Options& options;
  Formulas& formulas;
  Budget& budget;
  Noise& noise;
  Trail& trail;                                  // the share-outs under way, outermost first: their writes since each answer
  std::function<bool(const Sequent&)> provable;  // proves a side
  std::vector<std::uint32_t> local_name = {};    // scratch, by name: its number in a share-out being set up
};

// The rest of a sequent shared out among the elements of the focus that take a part of it, as a
// search over constraints. Each bundle of formulas has copies to place and the sides it may still go
// to; each side must end balanced in every name and of measure 1; a side that can receive nothing
// more is proved at once. In the structure of the focus taken apart, a placed formula's part carries
// its side: no link crosses sides, so placements force links and rule out others, and what a link
// ties to a side goes there. Questions follow the side and name with fewest remedies, then the side
// of measure other than 1 with fewest items that bring it nearer; with neither lacking, the side that
// holds least is first tried closed. Its members live in: search/share_out_choice.cpp, that policy
// (choose(), fittest(), fit()); search/share_out_propagate.cpp, the conclusions the counts and the
// structure force and the search over them; search/share_out.cpp, the rest. The search changes one
// state, and after a branch that failed takes it back through the trail of what it wrote: what it
// holds grows with the changes along the branch, not with a copy of the whole state at each answer.
class Share_out {
 public:
  static constexpr std::size_t any_side = SIZE_MAX;
  // What the conclusions drawn from a state found: none contradicts the rest (so far), or one does.
  enum class Consistency { Consistent, Conflict };
  struct Bundle {  // formulas that go to one side together, in copies that may go to different sides
    std::vector<Id> members;
    std::vector<std::uint32_t> roots;  // per copy: a member's node in the structure
    std::size_t side;                  // the only side it may go to, or any_side
  };

  // `sides`: the sharing elements and their nodes; `closed`: the nodes of the other elements,
  // whose parts take nothing more.
  Share_out(Share_out_context& context, Proof_structure structure, std::vector<Bundle> bundles, const std::vector<Id>& sides,
            std::vector<std::uint32_t> side_roots, std::vector<std::uint32_t> closed);

  // Looks for a share-out whose every side is provable, and with `followable`, whose sides the
  // derivation can follow (see Sequent_prover::followable_split()).
  Verdict solve(bool followable = false);
  std::vector<Id> take(std::size_t i) const;  // side i's part of the rest in the share-out found, sorted
  ~Share_out();

 private:
  struct Local {
    std::uint32_t name;  // local number
    std::int32_t positive, negated;
  };
  struct Supply {  // of one name and sign to one side: occurrences, the items holding them, their numbers summed
    std::int32_t occurrences;
    std::uint32_t items, item_sum;
  };
  struct State {
    Proof_structure structure;                     // the focus taken apart, each placed copy joined to its side
    std::vector<std::uint8_t> root_placed;   // per copy of each item
    std::vector<std::int32_t> left;          // per item: copies not yet placed
    std::vector<std::uint8_t> barred;        // per item and side: no more copies go there
    std::vector<std::int32_t> ways;          // per item: the sides not barred to it
    std::vector<std::int32_t> placed;        // per item and side
    std::vector<std::int32_t> held;          // per side: copies placed there
    std::vector<std::int32_t> net_charge;    // per side and name: positive minus negated occurrences
    std::vector<std::uint32_t> wanting;      // per side, W words: bit l set where its net charge of l is not 0
    std::vector<std::int32_t> twice;         // per side: 2M
    std::vector<std::uint8_t> proved;        // per side: complete and proved
    std::vector<std::int32_t> least_held;    // per side: it holds at least this many, once tried closed in vain
    // What the items open to each side hold, kept as they are placed and barred: per side and name,
    // the occurrences that remedy a positive need (at 2l) and a negated one (at 2l + 1).
    std::vector<Supply> supply;
    std::vector<std::int32_t> less, more;    // per side: the items' 2M summed where below 0, where above
    std::int32_t forced = 0;                 // items with copies left and at most one side open to them
    bool clash = false;                      // a copy could not be placed
    bool dirty = true;                       // placed since the structure was last contracted
  };

  void note_names(Id f);
  void local_charges(Id f, std::vector<Local>& out) const;  // appended, in the order of names; while setting up
  std::span<const Local> charges_of(std::size_t k) const {
    return {m_charge_list.data() + m_first_charge[k], m_charge_list.data() + m_first_charge[k + 1]};
  }
  bool open(const State& s, std::size_t k, std::size_t i) const { return s.left[k] > 0 && !s.barred[k * M + i]; }
  void charge(State& s, std::size_t i, std::uint32_t l, std::int32_t by) const;  // side i's net charge of l
  // Calls f(l) for each name l that side i lacks, in ascending order, until it returns true.
  template <class F>
  void each_lacking(const State& s, std::size_t i, const F& f) const {
    for (std::size_t w = 0; w < W; ++w)
      for (std::uint32_t bits = s.wanting[i * W + w]; bits != 0; bits &= bits - 1)
        if (f(static_cast<std::uint32_t>(w * 32 + static_cast<std::size_t>(std::countr_zero(bits))))) return;
  }

  // Adds (by 1) or takes away (by -1) what copies of item k hold from side i's supply; with all the
  // copies left, the item itself.
  void supply(State& s, std::size_t k, std::size_t i, std::int32_t by, std::int32_t copies) const;
  template <class T>
  void put(T& at, T value) const {  // on the trail once the search has begun
    write(m_trail, at, value);
  }
  void bar(State& s, std::size_t k, std::size_t i) const;  // no more copies of item k go to side i

  // Places one copy of item k on side i: the copy `copy`, or one already tied to the side, or any.
  void place(State& s, std::size_t k, std::size_t i, std::size_t copy = SIZE_MAX);

  // Contracts the structure and places the copies it ties to a side; Conflict on a cycle, on a link
  // between sides, or on a copy tied to a side it may not go to.
  Consistency follow_structure(State& s, bool& changed);

  // Draws every conclusion the constraints force, the counts' first, then the structure's, then
  // proves the sides that are complete: Conflict on a contradiction.
  Consistency propagate(State& s);

  // Places what the counts force; false on a contradiction.
  bool follow_counts(State& s);

  // How many occurrences of the name at l of the sign that `need` lacks item k holds.
  std::int32_t remedy(std::size_t k, std::size_t l, std::int32_t need) const;

  bool prove_side(const State& s, std::size_t i);
  bool followable(const State& s) const;  // at most one side not of a bot fails to take its share in
  std::vector<Id> share(const State& s, std::size_t i) const;  // side i's part of the rest

  // A question of the search: whether a copy of item k goes to side i, yes tried first or not; or
  // whether side i takes nothing more, and failing that, whether it takes item k.
  struct Question {
    std::size_t k, i;
    bool place_first;
    bool close;
  };
  // The next question (search/share_out_choice.cpp); false when nothing is left to ask.
  bool choose(const State& s, Question& q);
  void close(State& s, std::size_t i) const;  // side i takes nothing more: every item barred from it

  // Of the items item(0), ..., item(count - 1) (ascending) eligible for side i, the one that fits it
  // best, with a little noise; each eligible item draws its noise, in order. Item 0 when none is eligible.
  template <class Item, class Eligible>
  std::size_t fittest(const State& s, std::size_t i, std::size_t count, const Item& item, const Eligible& eligible);

  // How much placing item k on side i reduces the side's imbalance.
  std::int32_t fit(const State& s, std::size_t k, std::size_t i) const;

  // From state s: Derivable when it leads to a share-out whose every side is proved (and, when asked,
  // followable), the state then that share-out's; Not_derivable when it leads to none. Each question
  // is asked both ways, the state taken back through the trail between them; a side tried closed in
  // vain must then hold one item more, on every branch below.
  Verdict search(State& s, std::size_t depth);

  Share_out_context& m_context;
  std::vector<Id> m_bases;                    // per side: the element of the focus
  std::vector<Bundle> m_items;                // the rest, bundled
  std::vector<std::uint32_t> m_side_roots;    // per side: its element's node
  std::vector<std::uint32_t> m_closed;        // the nodes of the elements that take nothing more
  std::vector<std::size_t> m_first_root;      // per item: where its copies start in root_placed
  std::vector<std::uint32_t> m_names;         // the names that occur, ascending
  std::vector<Local> m_charge_list;           // per item, summed over its members, by name: charges_of()
  std::vector<std::uint32_t> m_first_charge;  // per item: where its charges start in m_charge_list; then the end
  std::vector<std::int32_t> m_twice;          // per item: 2M of its members
  std::vector<std::uint32_t> m_holders;       // per name, ascending: the items holding it
  std::vector<std::uint32_t> m_first_holder;  // per name: where its holders start in m_holders; then the end
  std::vector<std::uint32_t> m_most_uneven;   // the items by how far out of balance they are, most first
  std::vector<std::uint32_t> m_heaviest;      // the items whose 2M is not 0, by |2M| of all their copies, most first
  std::size_t K = 0, M = 0, L = 0, W = 0;  // W: words per side in `wanting`
  State m_start;                  // searched in place: the share-out found ends there
  Trail* m_trail = nullptr;       // the context's, once the search has begun
  std::size_t m_first_write = 0;  // on the trail: this search's first
  bool m_followable = false;
};

}  // namespace Prove
