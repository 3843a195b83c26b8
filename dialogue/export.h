#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "dialogue/streams.h"
#include "rules/history.h"
#include "rules/proof_net.h"

namespace Prove {

enum class Latex_style { Virginialake, Ebproof };  // the .tex for the virginialake package, or for ebproof

struct Export_target {  // where proofs go, in which forms, and the number of the next file
  std::filesystem::path folder;
  std::uint64_t proof_counter = 1;
  bool latex = true;   // proofN.tex, the LaTeX document
  bool svg = false;    // proofN.svg, the derivation drawn
  Latex_style latex_style = Latex_style::Virginialake;  // which LaTeX proofN.tex holds
  std::string source = {};  // what the proof is of, named in the confirmations ("line 3 of a.txt"); none in the dialogue
  bool net_svg = false;     // proofN-net.svg, the proof net drawn, when there is a net
  // The most bytes the files of one proof may take, about (0: no bound): past it none is written.
  // A derivation of n steps of structures of n nodes draws n squared of them.
  std::size_t most_bytes = 0;
};

// Writes the derivation to proofN.tex and, or only, proofN.svg, and the net, when given, to
// proofN-net.svg, N the counter or the next number whose files of all three kinds do not exist (an
// existing file is never replaced), confirms on the console naming the files, sets the counter after
// N and returns true. Files that cannot be written are reported, leave no partial file under their
// names, keep the counter and return false.
bool export_proof(Console& io, const History& history, Export_target& target, const Net* net = nullptr);
// Says that the proof's files are not written, and why ("its derivation was not built: ...").
void not_written(Console& io, const Export_target& target, const std::string& why);
// The same for the net on s alone: proofN-net.svg, whatever the target's forms.
bool export_net(Console& io, const Structure& s, const Net& net, Export_target& target);
void offer_export(Console& io, const History& history, Export_target& target);  // asks yes or no until answered

}  // namespace Prove
