#pragma once

#include <string>
#include <vector>

#include "rules/history.h"

namespace Prove {

// "\bar a", "\overline{\mathit{foo}}", "\mathsf{1}", "\bot", "[ x ; y] ", "( x ; y) "
std::string latex_of_structure(const Structure& s);
void write_vlderivation(std::string& out, const std::vector<Step>& oldest_first);  // the \vlderivation block
// The whole document: the preamble loading the virginialake package, the block, the closing.
std::string latex_document(const std::vector<Step>& oldest_first);

}  // namespace Prove
