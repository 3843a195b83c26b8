#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "parser/parser.h"

namespace Prove {

struct Prove_options {
  bool answers = false;            // print the dialogue's input that replays each derivation
  bool latex = false;              // export each derivation as the dialogue would
  bool svg = false;                // draw each derivation in proofN.svg (with latex, beside proofN.tex)
  bool brief = false;              // only "VERDICT<TAB>STRUCTURE" per structure, the structure as given
  double timeout_seconds = 10;     // per structure
  std::size_t max_depth = Parser::max_nesting;  // brackets a structure may open at once
  std::vector<std::string> texts;  // the structures; none: one per line of the input
};

// Decides each structure with the search and prints a verdict line, "derivable", "not derivable" or
// "unknown" (or "syntax error: TEXT", its control bytes shown as \xHH), then the derivation or the
// answers for a derivable one. The export confirmations go to `notes` with --answers and --brief.
// Returns 0 when all were derivable, 1 when one was not, 3 when one was unknown and none not
// derivable, 2 when one could not be read; 1 also when the output stream fails, which stops the run.
int run_prove(const Prove_options& options, std::istream& in, std::ostream& out, std::ostream& notes,
              const std::filesystem::path& folder);

}  // namespace Prove
