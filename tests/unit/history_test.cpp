/*
 * Takes one derivation history through recording, printing, backtracking and clearing, and
 * compares the exact console text on the way. The helper runs an operation on an in-memory console
 * and returns what was written. The checks build on one another, since they act on the same
 * history in turn.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "dialogue/derivation.h"
#include "rules/history.h"
#include "rules/internal_error.h"
#include "tests/unit/helpers.h"

namespace {

using Testing::parse;

// What the operation writes on the console.
template <class F>
std::string written(F&& f) {
  std::istringstream in;
  std::ostringstream out;
  {
    // The block ends the console's life before out is read, so text written as late as its
    // destruction is still in the result.
    Prove::Console io(in, out);
    f(io);
  }
  return out.str();
}

TEST(History, BacktrackWalksBackToTheTypedStructure) {
  Prove::History h;
  Prove::start_history(h, parse("[ -a | a | bot ]"));
  Prove::record_step(h, "u1", parse("[ -a | a ]"));
  Prove::record_step(h, "ai", parse("1"));
  // The newest structure comes first and the typed one last, with each rule's label between its
  // result and the structure it was applied to.
  EXPECT_EQ(written([&](Prove::Console& io) { Prove::print_derivation(io, h); }),
            "\t1 \nai\t----------\n\t[ -a  | a ] \nu1\t----------\n\t[ -a  | a  | bot ] \n\n\n");
  EXPECT_EQ(written([&](Prove::Console& io) { Prove::backtrack(io, h); }), "\n[ -a  | a ] \n");
  EXPECT_EQ(written([&](Prove::Console& io) { Prove::backtrack(io, h); }), "\n[ -a  | a  | bot ] \n");
  EXPECT_EQ(written([&](Prove::Console& io) {
              EXPECT_EQ(Testing::shown(Prove::backtrack(io, h)), "[ -a  | a  | bot ]");
            }),
            "\nThere is no rule instance to backtrack.\n");
  // The refused backtrack has left the typed structure in place as the one remaining step.
  EXPECT_EQ(h.steps.size(), 1u);
  EXPECT_EQ(written([&](Prove::Console& io) { Prove::print_derivation(io, h); }), "\t[ -a  | a  | bot ] \n\n\n");
  Prove::clear_history(h);
  EXPECT_EQ(written([&](Prove::Console& io) { Prove::print_derivation(io, h); }), "\n");
  // A cleared history has no structure to return, so this is an internal error and not the message
  // above.
  written([&](Prove::Console& io) { EXPECT_THROW(Prove::backtrack(io, h), Prove::Internal_error); });
}

}  // namespace
