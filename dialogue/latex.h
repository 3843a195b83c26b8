#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/streams.h"
#include "rules/history.h"

namespace Prove {

struct Export_target {  // where proofs go and the number of the next file
  std::filesystem::path folder;
  std::uint64_t proof_counter = 1;
};

// "\bar a", "\overline{\mathit{foo}}", "\mathsf{1}", "\bot", "[ x ; y] ", "( x ; y) "
std::string latex_of_structure(const Structure& s);
void write_vlderivation(std::string& out, const std::vector<Step>& oldest_first);  // the \vlderivation block
// Writes the derivation to proofN.tex, N the counter or the next number whose file does not exist
// (an existing file is never replaced), confirms on the console and sets the counter after N. A file
// that cannot be written is reported, leaves no partial file under its name and keeps the counter.
void export_latex(Console& io, const History& history, Export_target& target);
void offer_export(Console& io, const History& history, Export_target& target);  // asks yes or no until answered

}  // namespace Prove
