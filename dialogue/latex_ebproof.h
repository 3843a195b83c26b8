#pragma once

#include <string>
#include <vector>

#include "rules/history.h"

namespace Prove {

// The prooftree block: the newest structure as the hypothesis, then one \infer1 a step, labelled
// with the rule ("ai" -> $\mathsf{ai}{\downarrow}$), down to the structure typed.
void write_prooftree(std::string& out, const std::vector<Step>& oldest_first);
// The whole document, for pdflatex with the ebproof package: the page the size of the derivation.
std::string ebproof_document(const std::vector<Step>& oldest_first);

}  // namespace Prove
