/*
 * Writes a net's drawing into new folders that already hold chosen files, alone or with the
 * derivation's own files. Each case then compares the console text and the folder's whole content
 * with what is expected, so a stray, missing or changed file fails it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dialogue/export.h"
#include "dialogue/latex.h"
#include "dialogue/net_svg.h"
#include "dialogue/svg.h"
#include "tests/process.h"
#include "tests/unit/helpers.h"

namespace {

namespace fs = std::filesystem;

// Comparing whole maps checks names and bytes at once. Each entry is read as a regular file, so
// the cases here put no folders in `before`.
std::map<std::string, std::string> files_in(const fs::path& folder) {  // name -> content
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return files;
}

// proofN-net.svg takes the number free for all of a proof's files, beside the derivation's or alone;
// the dialogue, which has no net, writes what it wrote before.
TEST(ExportNet, TakesTheNumberFreeForAllOfAProofsFiles) {
  struct Case {
    std::string name;
    bool with_net, latex, svg, net_alone;
    std::map<std::string, std::string> before;
    std::string confirmation;
    std::vector<std::string> written;
  };
  // In the second case proof1.tex holds number 1, so the drawing becomes proof2-net.svg. The latex
  // and svg flags are on there too, yet export_net writes just the net's file.
  const Case cases[] = {
      {"alone", true, false, false, true, {}, "the file <proof1-net.svg>", {"proof1-net.svg"}},
      {"alone past a tex", true, true, true, true, {{"proof1.tex", "kept"}}, "the file <proof2-net.svg>", {"proof2-net.svg"}},
      {"all three", true, true, true, false, {{"proof1-net.svg", "kept"}},
       "the files <proof2.tex>, <proof2.svg> and <proof2-net.svg>", {"proof2.tex", "proof2.svg", "proof2-net.svg"}},
      {"no net given", false, true, false, false, {}, "the file <proof1.tex>", {"proof1.tex"}},
  };
  Types::Structure s = Testing::parse("[ -a | a ]");
  Prove::Net net{.links = {{1, 2}}, .ones = {}, .jumps = {}};
  Prove::History proof;
  Prove::start_history(proof, s);
  Prove::record_step(proof, "ai", Testing::parse("1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = Testing::new_folder("quillet-export-net-");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the export looks for a free number.
    for (const auto& [name, content] : c.before) std::ofstream(folder / name, std::ios::binary) << content;
    std::istringstream in;
    std::ostringstream out;
    // net_svg is on in every case, so in the last one it is the null net alone that keeps a third
    // file from being written.
    Prove::Export_target target{.folder = folder, .latex = c.latex, .svg = c.svg, .net_svg = true};
    {
      Prove::Console io(in, out);
      EXPECT_TRUE(c.net_alone ? Prove::export_net(io, s, net, target)
                              : Prove::export_proof(io, proof, target, c.with_net ? &net : nullptr));
    }
    EXPECT_EQ(out.str(), "\n\nThe proof is written to " + c.confirmation + ".\n\n");
    std::map<std::string, std::string> expected = c.before;
    // The "-net.svg" test has to come first, since such a name ends with ".svg" as well and would
    // otherwise be expected to hold the derivation's drawing.
    for (const std::string& name : c.written)
      expected[name] = name.ends_with("-net.svg") ? Prove::net_svg_document(s, net)
                       : name.ends_with(".svg")   ? Prove::svg_document(proof.steps)
                                                  : Prove::latex_document(proof.steps);
    EXPECT_EQ(files_in(folder), expected);
    fs::remove_all(folder);
  }
}

}  // namespace
