#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "rules/history.h"
#include "rules/proof_net.h"
#include "search/move.h"
#include "search/request.h"
#include "search/search.h"

namespace Prove {

struct Net_derivation {
  Verdict verdict = Verdict::Unknown;  // Derivable: a derivation whose ai steps join the net's atoms
  Limit limit = Limit::None;           // for Unknown: which limit stopped the search
  History history;                     // s to 1, for a derivable one
  std::vector<Move> moves;             // the same steps, numbered in the dialogue's listings on s
};

// Each link of two atoms named apart (a name per link, which no input holds), so that the renamed
// structure has one linking; search() decides it; each renamed step is a step on s, the rules
// comparing names only, and is taken again on s from the dialogue's listing. The units are the
// search's: a -bot and a bot stay as they are, since dlis would move a renamed -bot towards its
// dual, where it never moves -bot towards bot. s as the dialogue holds it; net well-formed.
Net_derivation derivation_of_net(const Structure& s, const Net& net, const Search_request& request);

// The net on s of a net on reform(s), for a reform that keeps every leaf's node (flat_form): renumbered.
Net net_carried_back(const Net& net, const Structure& s, const std::function<Structure(const Structure&)>& reform);

}  // namespace Prove
