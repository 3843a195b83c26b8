#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue/export.h"
#include "parser/parser.h"
#include "search/options.h"

namespace Prove {

struct Prove_input {  // a line to decide, or a file of them ("-": standard input), in the order given
  enum Kind { Line, File } kind;
  std::string text;
};

struct Prove_options {
  bool answers = false;            // print the dialogue's input that replays each derivation
  bool latex = false;              // export each derivation as the dialogue would
  Latex_style latex_style = Latex_style::Virginialake;  // the LaTeX of proofN.tex
  bool svg = false;                // draw each derivation in proofN.svg (with latex, beside proofN.tex)
  bool brief = false;              // only "VERDICT<TAB>STRUCTURE" per structure, the structure as given
  bool json = false;               // one JSON object per structure and line
  bool help = false;               // print prove's help instead
  bool version = false;            // print the version instead
  bool as_typed = false;           // decide the dialogue's choices from the structure as typed, not its flat form
  bool net = false;                // with each derivation, its proof net
  bool net_svg = false;            // draw each derivation's proof net in proofN-net.svg
  bool exports() const { return latex || svg || net_svg; }  // some file is written for each derivation
  double timeout_seconds = 10;     // per structure; infinity for none
  std::size_t max_depth = Parser::max_nesting;  // brackets a structure may open at once
  std::vector<Prove_input> inputs;  // none: one line to decide per line of the input
  std::function<void()> on_line;   // called after each line of the input that is decided
  Options search;                  // the prover's numbers and switches (QUILLET_OPTIONS)
  bool list_options = false;       // print the table of those instead (--options)
  // What the run built is left as it is, for the process to end at once after it (without freeing
  // what a long search built, or waiting for the lanes to).
  bool left_to_exit = false;
};

// Decides each line, a structure or a formula, and prints a verdict line, "derivable", "not derivable"
// or "unknown" (or "syntax error at column N, expected X: TEXT", its control bytes shown as \xHH),
// then the derivation of a derivable one, or the reason for one not derivable or unknown. A structure
// is decided by its flat form unless `as_typed`. With `answers` only the lines to type go to `out`,
// the rest to `notes`; with `json`, one object a line, naming its file and line. The export
// confirmations, which name the input's file and line, go to `notes` in those modes and with `brief`.
// Lines of a file that are blank or start with # or % are passed by. Returns 0 when all were
// derivable, 1 when one was not, 3 when one was unknown and none not derivable, 2 when one could not
// be read (a file that cannot be opened too); 4 when an export or the output could not be written,
// whatever the verdicts (a failed output stops the run).
int run_prove(const Prove_options& options, std::istream& in, std::ostream& out, std::ostream& notes,
              const std::filesystem::path& folder);

}  // namespace Prove
