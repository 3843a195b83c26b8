#pragma once

// prove's text outputs: the default one, --brief, --answers, and the names of inputs.
#include <string>

#include "app/prove_outcome.h"
#include "rules/proof_net.h"
#include "dialogue/streams.h"

namespace Prove {

// The text with its control bytes, and bytes that are not well-formed UTF-8, shown as \xHH, so that
// echoing it cannot act on the terminal.
std::string shown(const std::string& text);
// The default output: the verdict and what follows it, the derivation, and its net when given.
void write_text(Console& io, const Prove_outcome& o, const Net* net = nullptr);
void write_brief(Console& io, const Prove_outcome& o);  // VERDICT, a tab, the line as given
// Only the lines to type go to `io`; what else there is to say goes `aside`.
void write_answers(Console& io, Console& aside, const Prove_outcome& o);
std::string origin_of(const Prove_outcome& o);  // "argument 2", "line 3 of a.txt": as the confirmations name it

}  // namespace Prove
