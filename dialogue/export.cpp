/*
 * Turns a derivation or a proof net into document texts in memory, then writes them as one
 * numbered group and tells the user the outcome. Both export_proof and export_net end in
 * export_files, which picks the number, words the confirmation and moves the counter in the
 * Export_target that successive exports share. The yes or no question of the dialogue sits in
 * front of export_proof and uses the same path.
 */
#include "dialogue/export.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/latex.h"
#include "dialogue/latex_ebproof.h"
#include "dialogue/net_svg.h"
#include "dialogue/new_file.h"
#include "dialogue/svg.h"

namespace Prove {

namespace {

// "The proof", or "The proof of line 3 of a.txt".
std::string proof_named(const Export_target& target) {
  return target.source.empty() ? "The proof" : "The proof of " + target.source;
}

constexpr std::string_view extensions[] = {".tex", ".svg", "-net.svg"};  // a proof's files, one number for all

// Writes the files under one number free for all of a proof's files, and confirms.
bool export_files(Console& io, const std::vector<File_text>& files, Export_target& target) {
  std::vector<std::string_view> also_free;
  // The kinds not written this time must be free at the chosen number too: for a lone .tex these
  // are .svg and -net.svg, so a new proof2.tex does not land beside another proof's proof2.svg.
  for (std::string_view extension : extensions)
    if (std::none_of(files.begin(), files.end(), [&](const File_text& f) { return f.extension == extension; }))
      also_free.push_back(extension);
  Written written = write_numbered_files(target.folder, "proof", target.proof_counter, files, also_free);
  // "the file <proof1.tex>", "the files <proof1.tex> and <proof1.svg>", "…, <proof1.svg> and …"
  std::string named = files.size() == 1 ? "the file " : "the files ";
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) named += i + 1 == files.size() ? " and " : ", ";
    named += "<proof" + std::to_string(written.number) + std::string(files[i].extension) + ">";
  }
  std::string proof = proof_named(target);
  // The error is an errno value, 0 on success. Returning here leaves proof_counter as it was, so
  // the next export starts from the same number.
  if (written.error != 0) {
    io.write("\n" + proof + " could not be written to " + named + ": " + std::strerror(written.error) + ".\n\n");
    return false;
  }
  io.write("\n\n" + proof + " is written to " + named + ".\n\n");
  target.proof_counter = written.number + 1;
  return true;
}

// About the bytes the files of a derivation take: each node of each step drawn takes a few dozen
// (measured: 56 a node in the drawing, less in the LaTeX).
constexpr std::size_t bytes_per_node = 64;

// Each step holds its whole structure, so the sum grows as steps times size: 1000 steps of 1000
// nodes count 1,000,000, about 64,000,000 bytes.
std::size_t nodes_drawn(const History& history) {
  std::size_t nodes = 0;
  for (const Step& step : history.steps) nodes += step.structure.size();
  return nodes;
}

}  // namespace

void not_written(Console& io, const Export_target& target, const std::string& why) {
  io.write("\n" + proof_named(target) + " is not written: " + why + ".\n\n");
}

bool export_proof(Console& io, const History& history, Export_target& target, const Net* net) {
  // Tested before any text is built, so a refused proof costs only the count. Dividing the bound,
  // rather than multiplying the count, cannot overflow: 1048576 bytes allow 16384 nodes.
  if (target.most_bytes > 0 && nodes_drawn(history) > target.most_bytes / bytes_per_node) {
    not_written(io, target, "its files would take more than " + std::to_string(target.most_bytes >> 20) + " MB");
    return false;
  }
  std::string tex = !target.latex                                  ? std::string()
                    : target.latex_style == Latex_style::Ebproof ? ebproof_document(history.steps)
                                                                 : latex_document(history.steps);
  std::string svg = target.svg ? svg_document(history.steps) : std::string();
  // The net is drawn on the oldest step, the structure the proof began from; an empty history has
  // none, so front() must stay behind this test.
  bool drawn_net = target.net_svg && net && !history.steps.empty();
  std::string net_svg = drawn_net ? net_svg_document(history.steps.front().structure, *net) : std::string();
  std::vector<File_text> files;
  // The order of these pushes is the order of the names in the confirmation.
  if (target.latex) files.push_back({".tex", tex});
  if (target.svg) files.push_back({".svg", svg});
  if (drawn_net) files.push_back({"-net.svg", net_svg});
  return export_files(io, files, target);
}

bool export_net(Console& io, const Structure& s, const Net& net, Export_target& target) {
  std::string svg = net_svg_document(s, net);
  return export_files(io, {{"-net.svg", svg}}, target);
}

void offer_export(Console& io, const History& history, Export_target& target) {
  static constexpr std::array<std::string_view, 4> yes{"yes", "Y", "y", "Yes"};
  static constexpr std::array<std::string_view, 4> no{"no", "N", "n", "No"};
  for (;;) {
    io.write("Do you want to export the proof to latex? ");
    std::string answer = io.read_line();
    // The match is exact, so "YES" or "y " asks again. The result of export_proof is dropped
    // because a failure has already been reported there.
    if (std::find(yes.begin(), yes.end(), answer) != yes.end()) {
      export_proof(io, history, target);
      return;
    }
    if (std::find(no.begin(), no.end(), answer) != no.end()) return io.write("\n");
    io.write("\nPlease enter a valid option: (y)es or (n)o.\n");
  }
}

}  // namespace Prove
