#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/reading.h"
#include "parser/parser.h"
#include "parser/problem.h"
#include "rules/history.h"
#include "search/search.h"

namespace Prove {

// Why the derivation of a derivable structure starts from its flat form instead of the structure typed.
enum class Flat_start { No, Typed_not_derivable, Typed_undecided };

struct Problem_source {  // a line that is a problem file's sequent: what the file says of it
  Parser::Status status;
  std::string conjecture;  // its name
};

struct Prove_outcome {           // what `prove` found about one line
  std::string input;             // the line as given
  std::optional<std::string> file;  // the file it was read from ("-": standard input); none for an argument
  std::size_t line = 0;          // its line in the file, or its place among the arguments, from 1
  std::optional<Problem_source> problem;  // read from a problem file (`line` then the conjecture's)
  Reading reading;               // the structure typed or the formula's, or where the line went wrong
  std::optional<Structure> decided;  // the structure whose verdict is given: the flat form, or as typed
  Verdict verdict = Verdict::Unknown;
  // For an unknown verdict, the limit that stopped the search; for a derivable one whose derivation
  // was wanted, the limit that stopped building it (see derivation_built()).
  Limit limit = Limit::None;
  // For a structure not derivable, when cheap to tell; for an unknown verdict, or a derivable one
  // without its derivation, the limit that stopped it.
  std::optional<std::string> reason;
  std::optional<Structure> flat_hint;  // as typed only: not derivable as typed, but its flat form is
  Flat_start flat_start = Flat_start::No;
  std::vector<Move> moves;       // a derivable structure's: from history's first structure to 1
  History history;               // the derivation the moves make
  std::string start_text;        // the line that starts the derivation in the dialogue
  double seconds = 0;            // the time taken to decide
  std::vector<std::shared_ptr<void>> scratch;  // what the searches built: freed once the verdict is out
};

// One search of a structure as the request asks: search() on one lane, or lanes side by side.
using Searcher = std::function<Search_result(const Structure& s, const Search_request& request)>;

struct Decide_options {
  double timeout_seconds = 10;  // for the line, all its searches together
  std::size_t max_depth = Parser::max_nesting;  // brackets a line may open at once
  bool as_typed = false;  // the dialogue's choices from the structure as typed decide, not its flat form
  Want want = Want::Moves;  // the verdict alone, the derivation, or the derivation to be typed
  // The verdict alone was derivable before: a limit met before the verdict now leaves the derivation
  // not built, the verdict derivable still.
  bool found_derivable = false;
  bool explain = true;    // a structure not derivable gets its reason, when cheap to tell
  Options search = {};    // the prover's numbers and switches
};

// Reads the line and decides it as `quillet prove` does: the flat form decides, and a derivable
// one's derivation starts from the structure as typed when the dialogue's choices take that to 1
// within a few times the flat form's time, else from the flat form (as typed only: the dialogue's
// own choices, and whether the flat form is derivable when they fail).
Prove_outcome decide_line(const std::string& text, const Decide_options& options, const Searcher& search);

std::string verdict_word(const Prove_outcome& outcome);  // "derivable", "not derivable", "unknown", "syntax error"
bool derivation_built(const Prove_outcome& outcome);     // derivable, with the derivation that was wanted
// For a problem whose file states its status: whether the verdict agrees with it.
enum class Agreement { Agrees, Disagrees, Untold };  // untold: no status stated, or no verdict
Agreement agreement(const Prove_outcome& outcome);
std::string status_word(Parser::Status status);  // "Theorem", "Non-Theorem"; "" when not stated
// What the flat form says where the structure as typed differs: why the derivation starts from it,
// or, as typed, that it is derivable when the structure is not.
std::optional<std::string> flat_note(const Prove_outcome& outcome);
std::vector<std::string> answer_lines(const Prove_outcome& outcome);  // what to type to replay the derivation

}  // namespace Prove
