/*
 * Exports small one-step proofs into new folders and checks the text on the console, the target's
 * counter and each file left behind. The cases cover names already taken, folders that cannot be
 * written to, two threads racing for the same numbers, and a signal that arrives during a hold. An
 * export that succeeds moves the counter past the number it took, while one that fails leaves both
 * counter and folder as they were. The last test goes through run_prove instead, to see how a
 * failed export shows in its exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "dialogue/export.h"
#include "dialogue/held_interrupts.h"
#include "dialogue/svg.h"
#include "rules/history.h"
#include "tests/process.h"
#include "tests/unit/helpers.h"

using Testing::parse;

namespace {

namespace fs = std::filesystem;

// The step is recorded by hand and no rule is applied, so `typed` should be a structure that ai
// really turns into 1, such as a par of an atom and its negation.
Prove::History proof_of(const std::string& typed) {
  Prove::History h;
  Prove::start_history(h, parse(typed));
  Prove::record_step(h, "ai", parse("1"));
  return h;
}

fs::path fresh_folder(const std::string& name) { return Testing::new_folder("quillet-export-" + name + "-"); }

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The "/" mark is the one the cases use in `before`, so their maps can be compared directly with
// what this returns.
std::map<std::string, std::string> files_in(const fs::path& folder) {  // name -> content, "/" for a folder
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_directory() ? "/" : slurp(entry.path());
  return files;
}

// The exact bytes expected for the proof of [ -a | a ], with no newline after \end{document}.
// Tests that compare with it must export that very structure.
const std::string worked_example =
    "\n\\documentclass{article}\n\\usepackage{virginialake}\n\\begin{document}\n$$\n\\vlderivation {\n"
    "\\vlin{\\mathsf{ai}}{ }{[ \\bar a ; a] }{\n\\vlhy {\\mathsf{1}}}}\n$$\n\\end{document}";

TEST(Export, NeverReplacesAFile) {
  struct Case {
    std::string name;
    std::map<std::string, std::string> before;  // "/" makes a folder
    std::uint64_t counter;
    std::string written;
    std::uint64_t next;
  };
  // In "gap" the export starts at 1, finds a folder holding proof1.tex and a file holding
  // proof2.tex, and takes 3. The counter then becomes 4 although proof4.tex exists: it is the
  // number taken plus one, with no look ahead.
  const Case cases[] = {
      {"empty", {}, 1, "proof1.tex", 2},
      {"earlier", {{"proof1.tex", "an earlier proof"}}, 1, "proof2.tex", 3},
      {"gap", {{"proof1.tex", "/"}, {"proof2.tex", "kept"}, {"proof4.tex", "kept too"}}, 1, "proof3.tex", 4},
      {"upwards", {{"proof3.tex", "kept"}}, 3, "proof4.tex", 5},  // never back to a lower free number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = fresh_folder(c.name);
    for (const auto& [name, content] : c.before) {
      if (content == "/")
        fs::create_directory(folder / name);
      else
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    std::istringstream in;
    std::ostringstream out;
    // The flags left out keep their defaults, which give a .tex file and no .svg.
    Prove::Export_target target{folder, c.counter};
    {
      // The inner block ends the Console's life before `out` is read, so the check sees its whole
      // output, even text handed on only at its end.
      Prove::Console io(in, out);
      EXPECT_TRUE(Prove::export_proof(io, proof_of("[ -a | a ]"), target));
    }
    EXPECT_EQ(out.str(), "\n\nThe proof is written to the file <" + c.written + ">.\n\n");
    EXPECT_EQ(target.proof_counter, c.next);
    std::map<std::string, std::string> expected = c.before;
    expected[c.written] = worked_example;
    EXPECT_EQ(files_in(folder), expected);  // the earlier files untouched, no stray temporary
    fs::remove_all(folder);
  }
}

TEST(Export, ThatCannotWriteKeepsTheCounterAndLeavesNoFile) {
  struct Case {
    std::string name;
    bool is_a_file;  // the folder is a file, else it is missing
    std::string why;
  };
  // The reasons are the system's texts for ENOENT and ENOTDIR.
  const Case cases[] = {
      {"missing", false, "No such file or directory"},
      {"a file", true, "Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = fresh_folder("cannot");
    // The target path is the same in both cases. Here a plain file sits at that path, so a name
    // below it fails with "Not a directory" rather than "No such file or directory".
    if (c.is_a_file) std::ofstream(folder / "missing") << "kept";
    std::map<std::string, std::string> before = files_in(folder);
    std::istringstream in;
    std::ostringstream out;
    Prove::Export_target target{folder / "missing", 1};
    bool written;
    {
      Prove::Console io(in, out);
      written = Prove::export_proof(io, proof_of("[ -a | a ]"), target);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(out.str(), "\nThe proof could not be written to the file <proof1.tex>: " + c.why + ".\n\n");
    // An unchanged counter lets the next attempt use number 1 again, so a failure leaves no gap in
    // the numbering.
    EXPECT_EQ(target.proof_counter, 1u);
    EXPECT_EQ(files_in(folder), before);
    fs::remove_all(folder);
  }
}

// Two runs exporting into one folder at once: every proof gets a file of its own.
TEST(Export, RacingExportsNeverShareAFile) {
  fs::path folder = fresh_folder("race");
  const int each = 40;
  // Each thread appends to its own list, and the lists are read after the join, so they need no
  // lock.
  std::vector<std::string> confirmations[2];
  auto run = [&](int who) {
    Prove::History h = proof_of(who == 0 ? "[ -a | a ]" : "[ -b | b ]");
    // Each thread has its own target starting at 1, so both go for the same numbers and nothing
    // but the files in the folder can keep them apart.
    Prove::Export_target target{folder, 1};
    for (int i = 0; i < each; ++i) {
      std::istringstream in;
      std::ostringstream out;
      {
        Prove::Console io(in, out);
        Prove::export_proof(io, h, target);
      }
      confirmations[who].push_back(out.str());
    }
  };
  std::thread other(run, 1);
  run(0);
  other.join();
  std::map<std::string, std::string> files = files_in(folder);
  EXPECT_EQ(files.size(), 2u * each);
  std::set<std::string> named;
  for (const auto& list : confirmations) named.insert(list.begin(), list.end());
  EXPECT_EQ(named.size(), 2u * each);  // no two confirmations name the same file
  // Only the proofs of thread 0 contain \bar a. Finding exactly 40 of them among the 80 files
  // shows that no proof replaced one of the other thread's.
  std::size_t of_a = 0;
  for (const auto& [name, content] : files) of_a += content.find("\\bar a") != std::string::npos;
  EXPECT_EQ(of_a, std::size_t{each});
  fs::remove_all(folder);
}

// proofN.tex and proofN.svg take one number that neither name holds, so the two files of a number
// are always of one proof; a number that a file of either kind holds is skipped, whichever is written.
TEST(Export, TexAndSvgTakeOneNumberFreeForBoth) {
  struct Case {
    std::string name;
    bool latex, svg;
    std::map<std::string, std::string> before;  // "/" makes a folder
    std::string confirmation;
    std::vector<std::string> written;
    std::uint64_t next;
  };
  // In "each taken" number 1 is held by a folder named as a .tex, 2 by an .svg and 3 by a .tex, so
  // the pair gets 4 and the counter 5. The last two cases write one kind and still skip a number
  // held by the other.
  const Case cases[] = {
      {"both", true, true, {}, "the files <proof1.tex> and <proof1.svg>", {"proof1.tex", "proof1.svg"}, 2},
      {"svg taken", true, true, {{"proof1.svg", "kept"}}, "the files <proof2.tex> and <proof2.svg>",
       {"proof2.tex", "proof2.svg"}, 3},
      {"each taken", true, true, {{"proof1.tex", "/"}, {"proof2.svg", "kept"}, {"proof3.tex", "kept"}},
       "the files <proof4.tex> and <proof4.svg>", {"proof4.tex", "proof4.svg"}, 5},
      {"svg alone", false, true, {{"proof1.tex", "kept"}}, "the file <proof2.svg>", {"proof2.svg"}, 3},
      {"tex alone", true, false, {{"proof1.svg", "kept"}}, "the file <proof2.tex>", {"proof2.tex"}, 3},
  };
  Prove::History proof = proof_of("[ -a | a ]");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = fresh_folder("pair");
    for (const auto& [name, content] : c.before) {
      if (content == "/")
        fs::create_directory(folder / name);
      else
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    std::istringstream in;
    std::ostringstream out;
    Prove::Export_target target{folder, 1, c.latex, c.svg};
    {
      Prove::Console io(in, out);
      EXPECT_TRUE(Prove::export_proof(io, proof, target));
    }
    EXPECT_EQ(out.str(), "\n\nThe proof is written to " + c.confirmation + ".\n\n");
    EXPECT_EQ(target.proof_counter, c.next);
    std::map<std::string, std::string> expected = c.before;
    for (const std::string& name : c.written)
      expected[name] = name.ends_with(".svg") ? Prove::svg_document(proof.steps) : worked_example;
    EXPECT_EQ(files_in(folder), expected);
    fs::remove_all(folder);
  }
}

// The message names both files even though neither could be made, and the counter stays at 1 for
// the pair as a whole.
TEST(Export, PairThatCannotBeWrittenLeavesNeither) {
  fs::path folder = fresh_folder("pair-missing");
  std::istringstream in;
  std::ostringstream out;
  Prove::Export_target target{folder / "missing", 1, true, true};
  {
    Prove::Console io(in, out);
    EXPECT_FALSE(Prove::export_proof(io, proof_of("[ -a | a ]"), target));
  }
  EXPECT_EQ(out.str(),
            "\nThe proof could not be written to the files <proof1.tex> and <proof1.svg>: No such file or directory.\n\n");
  EXPECT_EQ(target.proof_counter, 1u);
  EXPECT_TRUE(files_in(folder).empty());
  fs::remove_all(folder);
}

// A signal handler can portably write little more than a volatile sig_atomic_t, and a lambda used
// as a handler cannot capture, so this has to be a global.
volatile std::sig_atomic_t handed_on = 0;  // the signal the handler installed before the export got

// SIGTERM while an export is held (sent by another thread, as by a lane of the prover) undoes the
// export; once the last hold ends, it goes to the handler that was there before, which stays.
TEST(Export, ASignalUndoesAnExportAndGoesToTheHandlerBefore) {
  // The global outlives the test, so it is cleared for a repeated run in the same process.
  handed_on = 0;
  struct sigaction before {}, saved {};
  before.sa_handler = [](int signal) { handed_on = signal; };
  sigemptyset(&before.sa_mask);
  // This must come before the hold below, as the handler found in place then is the one that
  // should get the signal. The old action is saved for the end of the test.
  sigaction(SIGTERM, &before, &saved);
  fs::path folder = fresh_folder("interrupted");
  std::istringstream in;
  std::ostringstream out;
  Prove::Export_target target{folder, 1, true, true};
  {
    Prove::Held_interrupts held;  // the export's own hold is then not the last
    // raise() signals the calling thread and returns after a handler has run, so after the join
    // the signal has already been noted when is_interrupted() is asked.
    std::thread([] { raise(SIGTERM); }).join();
    EXPECT_TRUE(held.is_interrupted());
    Prove::Console io(in, out);
    EXPECT_FALSE(Prove::export_proof(io, proof_of("[ -a | a ]"), target));
    // The outer hold is still alive here, so the signal must not have been passed on yet. That
    // happens when `held` is destroyed at the end of the block, after `io`, which was declared
    // later.
    EXPECT_EQ(handed_on, 0);
  }
  EXPECT_EQ(handed_on, SIGTERM);
  // An interruption is reported like any other failure, with the system's text for EINTR as the
  // reason.
  EXPECT_EQ(out.str(),
            "\nThe proof could not be written to the files <proof1.tex> and <proof1.svg>: Interrupted system call.\n\n");
  EXPECT_EQ(target.proof_counter, 1u);
  EXPECT_TRUE(files_in(folder).empty());
  struct sigaction now {};
  // With a null new action sigaction just reads the current one, so this check changes nothing.
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, before.sa_handler);
  {
    Prove::Console io(in, out);
    EXPECT_TRUE(Prove::export_proof(io, proof_of("[ -a | a ]"), target));  // the signal is not held against it
  }
  EXPECT_EQ(files_in(folder).size(), 2u);
  // Signal actions belong to the whole process, so the saved one is put back before other tests
  // run.
  sigaction(SIGTERM, &saved, nullptr);
  fs::remove_all(folder);
}

// Two runs exporting pairs into one folder at once: each number holds both files of one proof.
TEST(Export, RacingPairsStayTogether) {
  fs::path folder = fresh_folder("pair-race");
  const int each = 30;
  auto run = [&](int who) {
    Prove::History h = proof_of(who == 0 ? "[ -a | a ]" : "[ -b | b ]");
    Prove::Export_target target{folder, 1, true, true};
    for (int i = 0; i < each; ++i) {
      std::istringstream in;
      std::ostringstream out;
      Prove::Console io(in, out);
      Prove::export_proof(io, h, target);
    }
  };
  std::thread other(run, 1);
  run(0);
  other.join();
  std::map<std::string, std::string> files = files_in(folder);
  // Two threads with 30 exports of two files each make 120 files, which fill the numbers 1 to 60.
  EXPECT_EQ(files.size(), 4u * each);  // no stray temporary, no lost file
  for (int n = 1; n <= 2 * each; ++n) {
    SCOPED_TRACE(n);
    // Looking up a missing name yields an empty text, which fails the searches below, so a gap in
    // the numbers is caught too.
    std::string tex = files["proof" + std::to_string(n) + ".tex"], svg = files["proof" + std::to_string(n) + ".svg"];
    // The .tex decides whose proof the number should hold, and the .svg must then show the same
    // atom.
    bool of_a = tex.find("\\bar a") != std::string::npos;
    EXPECT_NE(tex.find(of_a ? "\\bar a" : "\\bar b"), std::string::npos);
    EXPECT_NE(svg.find(of_a ? ">a<" : ">b<"), std::string::npos);
  }
  fs::remove_all(folder);
}

}  // namespace

#include "app/prove_command.h"

namespace {

// prove ends with 4 when an export cannot be written, whatever the verdicts, and still gives them.
TEST(Export, ProveEndsWithFourWhenAnExportFails) {
  fs::path folder = fresh_folder("prove");
  fs::path not_a_folder = folder / "file";
  // A plain file stands where the export folder should be, so no file can be created below it.
  std::ofstream(not_a_folder) << "in the way";
  Prove::Prove_options options;
  options.brief = options.latex = true;
  // The first input is derivable and has a proof to export, the second is not. The run therefore
  // has a failed export and a negative verdict to weigh against each other.
  options.inputs = {{Prove::Prove_input::Line, "a -o a"}, {Prove::Prove_input::Line, "a"}};
  std::istringstream in;
  std::ostringstream out, notes;
  EXPECT_EQ(Prove::run_prove(options, in, out, notes, not_a_folder), 4);
  // Checked before the second run, which appends to the same stream. The failure goes to `notes`,
  // so the verdict lines stay unmixed.
  EXPECT_EQ(out.str(), "derivable\ta -o a\nnot derivable\ta\n");
  EXPECT_NE(notes.str().find("The proof of argument 1 could not be written"), std::string::npos) << notes.str();
  // The same inputs with a usable folder end with 1, for the formula that is not derivable, so the
  // 4 above came from the export and took precedence over that 1.
  EXPECT_EQ(Prove::run_prove(options, in, out, notes, folder), 1);
  fs::remove_all(folder);
}

}  // namespace
