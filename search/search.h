#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/choices.h"
#include "rules/menu.h"
#include "rules/rules.h"
#include "search/move.h"
#include "search/request.h"
#include "search/sequent.h"
#include "search/verdict.h"

namespace Prove {

// What ended a search without a verdict.
enum class Limit { None, Time, Memory };  // none (a verdict), the deadline (or another lane's verdict), the memory bound

struct Search_result {
  Verdict verdict;
  std::vector<Move> moves;  // for a derivable structure: from the typed structure to the unit
  // For Unknown: which limit stopped the search. For Derivable with moves wanted: which stopped
  // building them, the moves then missing.
  Limit limit = Limit::None;
  // What the search built, which the moves may share: freed with the result, so that a caller can
  // give the verdict before the time that takes (a long search builds much). Its structures belong
  // to the thread that searched, as the moves do.
  std::shared_ptr<void> scratch = nullptr;
};

// Decides whether the dialogue's choices take the typed (sorted) structure to the unit 1, and finds
// them when the request wants them. A flat structure without -bot is decided in the sequent calculus
// and its moves read off the proof; otherwise the dialogue's own choices are searched until a flat
// structure is reached. Complete: Not_derivable means no sequence of choices reaches 1. Unknown when
// the deadline passes, the memory bound is reached, or another lane has the verdict.
Search_result search(const Structure& typed, const Search_request& request);

// Why a structure is not derivable, when that is cheap to tell.
struct Reason {
  enum class Kind {
    Out_of_balance,  // an atom occurs `positive` times and its negation `negated` times (the first such name)
    Negated_bots,    // -bot occurs more often than bot: `negated` against `positive`; `name` is "bot"
    Measure,         // the measure is `measure`, not 1
    Stuck,           // the only choices there are lead to `stuck`, to which no rule applies
  };
  Kind kind;
  std::string name = {};
  long positive = 0, negated = 0;
  long measure = 0;
  Structure stuck = {};
};

// An atom out of balance, the measure, or a structure no rule applies to, reached by the only
// choices there are. Nothing otherwise.
std::optional<Reason> why_not_derivable(const Structure& typed, std::chrono::steady_clock::time_point deadline,
                                       const Options& options = {});

}  // namespace Prove
