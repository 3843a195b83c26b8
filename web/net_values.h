#pragma once
// Proof nets as JavaScript sees them: {links: [[x, y], ...], ones: [k, ...], jumps: [[bot, leaf], ...]},
// leaves numbered from 1 in console order (rules/proof_net.h).
#include <emscripten/val.h>


#include "app/prove_outcome.h"
#include "rules/history.h"
#include "rules/proof_net.h"

namespace Prove {

using emscripten::val;

Net net_of_value(const val& net);
val net_value(const Net& net);
// {kind: "correct", "ill-formed", "cycle" or "apart", message, switching: [[par's path, element
// kept], ...], cycle: [path, ...], parts: [[path, ...], ...]}
val net_check_value(const Structure& s, const Net& net);
// The derivation of s a correct net gives, made the history: {moves} (moves_value), or {message}.
val net_derivation_value(const Structure& s, const Net& net, double seconds, History& history);
// For a line decided: {verdict, reason}, and for a derivable one {net}, the net of the derivation
// found, on the structure typed; {message} for a line that is neither structure nor formula.
val net_outcome_value(const Prove_outcome& o);

}  // namespace Prove
