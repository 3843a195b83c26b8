#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>

#include "dialogue/export.h"
#include "parser/parser.h"
#include "rules/menu.h"

namespace Prove {

struct Dialogue_options {
  bool formulas = false;  // a line at the structure prompt may also be a formula or sequent of linear logic
  bool svg = false;       // each proof exported is also drawn in proofN.svg
  Latex_style latex_style = Latex_style::Virginialake;  // the LaTeX of proofN.tex
};

// Runs the whole dialogue on the given streams, exporting into `folder`; returns the exit status:
// 0, or 1 when the output stream failed (the dialogue stops at the first failed flush).
// Lines nested deeper than max_depth are refused; `entries` is the menu offered. `on_structure` is
// called after each line at the structure prompt that is a structure other than quit. With `svg` each
// export also draws the derivation in proofN.svg beside proofN.tex.
int run_dialogue(std::istream& in, std::ostream& out, const std::filesystem::path& folder,
                 std::size_t max_depth = Parser::max_nesting, const Menu& entries = menu,
                 std::function<void()> on_structure = {}, Dialogue_options options = {});

}  // namespace Prove
