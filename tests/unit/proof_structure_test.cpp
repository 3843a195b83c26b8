#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bench/generate.h"
#include "search/net_search.h"
#include "search/proof_structure.h"
#include "tests/unit/exhaustive_search.h"
#include "tests/unit/helpers.h"

namespace {

using Prove::Proof_structure;
using Prove::Verdict;
using Prove::Tag;

// A structure's trees, parents before children: the elements of a par at the top are the roots.
struct Trees {
  std::vector<Prove::Net_search::Node> nodes;
  std::vector<std::uint32_t> roots;
  std::size_t names = 0;
};

Trees trees(std::string_view text) {
  Types::Structure top = Testing::parse(text);
  std::vector<Types::Structure> of;
  std::map<std::string, std::uint32_t> names;
  Trees out;
  auto add = [&](const Types::Structure& s) {
    Tag kind = s.kind() == Types::Kind::Par ? Tag::Par : s.kind() == Types::Kind::Times ? Tag::Times
             : s.name() == "1"               ? Tag::One
             : s.name() == "bot"             ? Tag::Bot
                                             : Tag::Literal;
    std::uint32_t name = kind == Tag::Literal ? names.try_emplace(s.name(), names.size()).first->second : 0;
    out.nodes.push_back({kind, name, s.kind() == Types::Kind::NegAtom, {}});
    of.push_back(s);
    return static_cast<std::uint32_t>(of.size() - 1);
  };
  if (top.kind() == Types::Kind::Par)
    for (const Types::Structure& e : top.elements()) out.roots.push_back(add(e));
  else
    out.roots.push_back(add(top));
  for (std::size_t x = 0; x < of.size(); ++x)
    for (const Types::Structure& e : of[x].elements()) {
      std::uint32_t child = add(e);
      out.nodes[x].children.push_back(child);
    }
  out.names = names.size();
  return out;
}

Proof_structure structure(const Trees& t, Proof_structure::Settings settings) {
  auto shape = [&](std::uint32_t x) {
    const auto& n = t.nodes[x];
    return Proof_structure::Shape{n.kind, n.negated, n.name, n.children};
  };
  return Proof_structure(t.roots, t.names, t.nodes.size(), shape, settings);
}

// What the structure holds, as its users see it.
std::vector<std::int64_t> seen(Proof_structure& s) {
  std::vector<std::int64_t> out{static_cast<std::int64_t>(s.open_atoms())};
  for (std::uint32_t x = 0; x < s.size(); ++x) out.push_back(s.part(x)), out.push_back(s.label(x));
  for (std::uint32_t a = 0; a < s.atom_count(); ++a) out.push_back(s.partner(a));
  for (const Proof_structure::Name& n : s.names()) out.push_back(n.open);
  return out;
}

TEST(ProofStructure, CyclesAndForcedLinks) {
  struct Case {
    std::string_view input;
    bool contracts, contracts_without_two_cycles;
    Verdict verdict;
  };
  const Case cases[] = {
      {"[ a | -a ]", true, true, Verdict::Derivable},
      {"( a * -a )", false, false, Verdict::Not_derivable},                    // the forced link within one part
      {"[ ( a * [ -a | b ] ) | -b ]", false, false, Verdict::Not_derivable},   // a premise in its par's own part
      {"( [ a | b ] * [ -a | -b ] )", false, true, Verdict::Not_derivable},    // two pars, each an edge between the same parts
      {"[ ( a * b ) | [ -a | -b ] ]", true, true, Verdict::Derivable},         // the par merges once its premises are one part
      {"[ ( a * b ) | ( -a * -b ) ]", false, false, Verdict::Not_derivable},
      {"[ a | -a | b | -b ]", true, true, Verdict::Not_derivable},             // two parts that nothing joins
      {"[ a | -a | bot ]", true, true, Verdict::Unknown},                       // two parts, which the bot's jump may join
      {"[ a | -a | b | -b | bot ]", true, true, Verdict::Not_derivable},       // three: a jump joins two at most
      {"[ a | a | -a | -a ]", true, true, Verdict::Unknown},                   // two partners each: nothing forced
      {"[ ( a * -b ) | ( b * -a ) ]", false, false, Verdict::Not_derivable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    Trees t = trees(c.input);
    EXPECT_EQ(structure(t, {.two_cycles = true}).contract(), c.contracts);
    EXPECT_EQ(structure(t, {.two_cycles = false}).contract(), c.contracts_without_two_cycles);
    EXPECT_EQ(structure(t, {.two_cycles = true}).verdict(), c.verdict);
  }
}

// Links, labels and jumps made after a mark, with the contraction they set off, leave the
// structure as it was once the trail takes them back, in either way of contracting.
TEST(ProofStructure, TakenBackExactly) {
  for (auto contraction : {Proof_structure::Contraction::Touched, Proof_structure::Contraction::Every_name})
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
      Bench::Formula made = seed % 2 ? Bench::near_miss(24, 5, seed) : Bench::random_structure(24, 4, seed);
      std::string text = Bench::text(Bench::canonical(made));
      SCOPED_TRACE(text);
      Trees t = trees(text);
      Proof_structure s = structure(t, {.contraction = contraction});
      Prove::Trail trail;
      s.record_to(&trail);
      if (!s.contract()) continue;  // a cycle: nothing more is asked of it
      std::vector<std::int64_t> before = seen(s);
      for (const Proof_structure::Name& n : s.names())
        for (std::uint32_t a = n.first; a < n.negated; ++a)
          for (std::uint32_t b = n.negated; b < n.end; ++b) {
            if (s.is_linked(a) || s.is_linked(b)) continue;
            std::size_t mark = trail.mark();
            s.set_label(s.atom_part(a), 0);
            if (s.link_atoms(a, b)) s.contract();
            if (std::uint32_t bot = s.open_bot(); bot != Proof_structure::none) s.jump(bot, s.atom_part(a));
            s.contract();
            trail.undo(mark);
            s.forget_queue();
            ASSERT_EQ(seen(s), before);
          }
      ASSERT_TRUE(s.contract());
      ASSERT_EQ(seen(s), before);
    }
}

// The search for a proof net, learning from its failures, refutes exactly the structures that it
// refutes without: at once, and in short runs that each keep the clauses the runs before them learnt,
// each run in an order of its own. Names repeat, so atoms have several partners and failures are
// explained and jumped back from. The smallest are checked against every sequence of the dialogue's
// choices too.
TEST(NetSearch, LearningRefutesExactlyWhatTheSearchWithoutRefutes) {
  auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
  Testing::Exhaustive_search rules;
  int derivable = 0, refuted = 0;
  for (int atoms : {6, 8, 12, 16, 20, 24})
    for (std::uint64_t seed = 0; seed < 40; ++seed)
      for (int kind = 0; kind < 4; ++kind) {
        int names = 2 + static_cast<int>(seed % 3);
        Bench::Formula made = kind == 0   ? Bench::balanced_near_miss(atoms, names, seed)
                              : kind == 1 ? Bench::near_miss(atoms, names, seed)
                              : kind == 2 ? Bench::balanced_proof(atoms, names, seed)
                                          : Bench::random_structure(atoms, names, seed);
        std::string text = Bench::text(Bench::canonical(made));
        if (text.find("-bot") != std::string::npos) continue;
        SCOPED_TRACE(text);
        Trees t = trees(text);
        for (bool exact : {false, true}) {
          Prove::Net_search plain(t.nodes, t.roots.size(), true, exact);
          Verdict expected = plain.find(SIZE_MAX / 2, seed, far);
          ASSERT_NE(expected, Verdict::Unknown);
          Prove::Net_search learning(t.nodes, t.roots.size(), true, exact, true);
          ASSERT_EQ(learning.find(SIZE_MAX / 2, seed + 1, far), expected);
          Prove::Net_search::Clauses learnt;
          Verdict in_runs = Verdict::Unknown;
          for (std::size_t steps = 4; in_runs == Verdict::Unknown; steps *= 2) {
            Prove::Net_search run(t.nodes, t.roots.size(), true, exact, true, 4);
            run.keep(std::move(learnt));
            in_runs = run.find(steps, seed + steps, far);
            learnt = std::move(run.clauses());
          }
          ASSERT_EQ(in_runs, expected);
          if (atoms <= 6) ASSERT_EQ(expected == Verdict::Derivable, rules.derivable(Testing::parse(text)));
          if (exact) (expected == Verdict::Derivable ? derivable : refuted) += 1;
        }
      }
  EXPECT_GT(derivable, 100);
  EXPECT_GT(refuted, 100);
}

}  // namespace
