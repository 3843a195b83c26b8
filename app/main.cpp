/*
 * Picks between help, version, the prove command and the interactive dialogue by the first
 * argument, and turns what happened into an exit status. main builds two streams over file
 * descriptors 0 and 1 and hands them to run; prove and the dialogue read their options first and
 * only then start their work on a large stack. At a terminal, when line editing is built in, the
 * work reads and writes through a Terminal instead of those streams. Afterwards main flushes the
 * output and passes read and write errors on to be weighed in the status.
 */
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <csignal>
#include <functional>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#ifdef QUILLET_LINE_EDITING
#include "app/terminal.h"
#endif
#include "app/large_stack.h"
#include "app/prove_arguments.h"
#include "app/prove_command.h"
#include "app/std_streams.h"
#include "dialogue/dialogue.h"

namespace {

constexpr std::string_view version = "quillet 0.1.0";

constexpr std::string_view usage =
    "Usage: quillet [--formulas] [--latex=ebproof] [--svg]\n"
    "                                     the interactive proof dialogue\n"
    "       quillet prove [OPTIONS] [LINE...]\n"
    "                                     decide each structure or formula (one per line of standard\n"
    "                                     input when none; blank lines and lines starting with # or % are\n"
    "                                     passed by)\n"
    "       quillet --help | -h           this text (quillet prove --help: prove's alone)\n"
    "       quillet --version | -V        the version\n"
    "\n"
    "Options of the dialogue:\n"
    "  --formulas           a line at the structure prompt may also be a formula or sequent (below); the\n"
    "                       dialogue goes on with its structure, flat, and shows it\n"
    "  --latex=ebproof      write proofN.tex for the ebproof package (Debian: texlive-science), not for\n"
    "                       virginialake, which Debian does not ship\n"
    "  --svg                each proof exported to proofN.tex is also drawn in proofN.svg\n"
    "\n";

// The limits and defaults named here are copies: 604800 is most_timeout_seconds, 7 * 24 * 3600,
// and 10 is the default of timeout_seconds in Prove_options. A change there has to be made here
// too.
constexpr std::string_view prove_usage =
    "Options of prove:\n"
    "  --answers            print only the lines that replay each derivation in the dialogue\n"
    "                       (quillet prove --answers S1 S2 | quillet); verdicts of the others on standard error\n"
    "  --brief              print only one line per structure: VERDICT, a tab, the line as given\n"
    "  --json               print one JSON object per line given: input, structure, verdict, reason, note,\n"
    "                       seconds, and for a derivable one its derivation and answers\n"
    "  --as-typed           decide whether the dialogue's choices take the structure as typed to 1\n"
    "  --net                after each derivation its proof net: net: links 2-4; ones 1; jumps 3>1, the\n"
    "                       leaves of the structure decided numbered from 1 (with --json, \"net\")\n"
    "  --net-svg            draw each derivation's proof net in proofN-net.svg, under its files' number\n"
    "  --latex              write each derivation to proof1.tex, proof2.tex, ... (the next free names);\n"
    "                       with --answers, --brief or --json the confirmations go to standard error\n"
    "  --latex=ebproof      the same, for the ebproof package (Debian: texlive-science) instead of virginialake\n"
    "  --svg                draw each derivation in proof1.svg, proof2.svg, ...; with --latex, proofN.tex\n"
    "                       and proofN.svg under one number (rsvg-convert -f pdf proofN.svg makes a PDF)\n"
    "  --timeout SECONDS    give up on a structure after this long (default 10): verdict unknown; at\n"
    "                       most 604800 (a week), 0 or none for no limit\n"
    "  -f FILE, --file FILE decide the lines of FILE (- standard input), in order with the lines given;\n"
    "                       a FILE in .p, or whose first statement is fof(, is one problem of the\n"
    "                       linear-logic problem library: axioms, hypotheses |- conjecture, its\n"
    "                       % Status compared with the verdict\n"
    "  --help, -h           this text\n"
    "  --version, -V        the version\n"
    "  --                   what follows are lines to decide, even when they start with -; before it,\n"
    "                       an argument that starts with - is an option\n"
    "\n"
    "Verdicts: derivable, not derivable, unknown (a line says why: the time limit ran out, or the memory\n"
    "  bound was reached, with its figure), or syntax error (with the column where the line stops being a\n"
    "  structure or a formula, and what was expected there). A structure is decided by its flat form\n"
    "  (one-element brackets unwrapped, a par in a par and a times in a times spliced), which means\n"
    "  what the formula means: derivable when MLL proves it. When the dialogue cannot reach 1 from the\n"
    "  structure as typed, a line says so and the derivation starts from the flat form. With\n"
    "  --as-typed the verdict is about the dialogue's own choices from the structure as typed.\n"
    "\n"
    "Structures: atoms a, negations -a, units 1 and bot, pars [ x | y | ... ], times ( x * y * ... ),\n"
    "  nested freely on one line; names are letters, digits, _ and ~, not starting with a digit (so ~a\n"
    "  is a name, not a negation).\n"
    "Formulas (a line that is not a structure), tightest first:\n"
    "  dual         -A   A^          De Morgan down to the atoms: (A * B)^ = A^ | B^, 1^ = bot, A^^ = A\n"
    "  tensor       A * B   A \u2297 B\n"
    "  par          A | B   A \u214b B\n"
    "  implication  A -o B  A \u22b8 B   to the right: A -o B -o C = A -o (B -o C); A -o B = A^ | B\n"
    "  units        1   bot   \u22a5\n"
    "  sequent      A, B |- C, D   A, B \u22a2 C   |- A, B   the par of the duals of the left and the right\n"
    "  -o is the implication where an operator may stand, the dual of the atom o where a formula starts;\n"
    "  |- is always the turnstile (a par with a dual is | -a). Parentheses group. The line -bot is the\n"
    "  structure -bot (an atom); in a formula -bot is 1.\n"
    "\n"
    "Rules: ai[dn] turns a and -a (or 1 and bot) of one par into 1; dlis moves an element of a par next\n"
    "  to an element of a times in that par that it interacts with; u1[dn] removes a bot from a par,\n"
    "  u2[dn] a 1 from a times. -bot pairs with bot only in ai: u2 and dlis ignore it; type 1 instead.\n"
    "A proof rewrites the structure until it is 1; quit, or the end of input, ends the dialogue.\n"
    "\n"
    "Exit status of prove: 0 all derivable, 1 one not derivable, 2 bad input or usage (a file that\n"
    "cannot be read too), 3 one unknown and none not derivable, 4 an export or standard output could\n"
    "not be written, whatever the verdicts; 3 too when the memory the machine gives runs out (the lines\n"
    "not yet answered are undecided). The dialogue: 1 when standard output cannot be written, standard\n"
    "input cannot be read, or memory runs out (said on standard error).\n";

// prove's exit statuses when its output cannot be written, or its input read.
constexpr Stream_failures prove_failures{.write = 4, .read = 2};

// Returns the status instead of exiting, so that main still flushes the output. The 2 is the
// status prove_usage gives for bad usage.
int usage_error(const std::string& message) {
  std::cerr << "quillet: " << message << "\nTry 'quillet --help' for more information.\n";
  return 2;
}

// Runs work with line editing when a person is at the terminal; `keep` is called after each line
// that is worth recalling. Returns the exit status.
template <class Work>
int at_terminal(Work work, Stream_failures failed = {}) {
  int status = 0;
#ifdef QUILLET_LINE_EDITING
  // Declared outside the work, since finish is called on it after the large-stack thread has
  // ended.
  Terminal terminal(history_file_from_environment());
  Prove::run_with_large_stack([&](std::size_t max_depth) {
    // status is written on the other thread, but run_with_large_stack returns only after that
    // thread is joined, so the read below sees it.
    status = work(terminal.in(), terminal.out(), max_depth, [&] { terminal.keep_last_line(); });
  });
  return with_stream_errors(status, 0, terminal.finish(), failed);
#else
  (void)work;
  // Both callers ask line_editing() first, which is false in such a build, so no work is lost by
  // doing nothing here.
  return status;
#endif
}

bool line_editing() {
#ifdef QUILLET_LINE_EDITING
  // Both ends have to be terminals: with a file as input or a pipe as output, one isatty gives 0
  // and the plain streams are used.
  return isatty(0) && isatty(1);  // a person at a terminal
#else
  return false;
#endif
}

int dialogue(int argc, char** argv, std::istream& in, std::ostream& out) {
  Prove::Dialogue_options options;
  // Starts at 1, not 2: the dialogue has no command word, so argv[1] is already an option.
  for (int i = 1; i < argc; ++i) {
    // An argument not known below ends the run before a line is read: --foo is called an unknown
    // option, foo an unknown command.
    std::string arg = argv[i];
    if (arg == "--formulas")
      options.formulas = true;
    else if (arg == "--svg")
      options.svg = true;
    else if (arg == "--latex=ebproof")
      options.latex_style = Prove::Latex_style::Ebproof;
    else
      return usage_error((arg.rfind("-", 0) == 0 ? "unknown option '" : "unknown command '") + arg + "'");
  }
  // Gives both ways of running the dialogue one signature. It holds options by reference, which
  // works because both return only once the work is done.
  auto work = [&](std::istream& from, std::ostream& to, std::size_t max_depth, std::function<void()> keep) {
    return Prove::run_dialogue(from, to, ".", max_depth, Prove::menu, std::move(keep), options);
  };
  if (line_editing()) return at_terminal(work);
  int status = 0;
  // The empty keep means that no line is remembered: without a terminal there is nothing to recall
  // it with.
  Prove::run_with_large_stack([&](std::size_t max_depth) { status = work(in, out, max_depth, {}); });
  return status;
}

int prove(int argc, char** argv, std::istream& in, std::ostream& out) {
  Prove::Prove_options options;
  // Skips the program's name and the word prove; run comes here only when argv[1] is that word, so
  // argc is at least 2.
  std::vector<std::string> args(argv + 2, argv + argc);
  if (std::optional<std::string> error = Prove::read_prove_arguments(args, std::getenv("QUILLET_OPTIONS"), options))
    return usage_error(*error);
  options.left_to_exit = true;  // main ends the process at once after it
  // Answered before any input is read, but after all arguments were: prove --help --foo is still a
  // usage error. With several of these flags, help goes before version and version before the
  // table.
  if (options.help || options.version || options.list_options) {
    if (options.help)
      out << prove_usage;
    else if (options.version)
      out << version << "\n";
    else
      out << Prove::options_table(options.search);
    return 0;
  }
  // The depth is known only once a stack has been had, so max_depth and on_line are filled in
  // here, just before run_prove, rather than with the other options.
  auto work = [&](std::istream& from, std::ostream& to, std::size_t max_depth, std::function<void()> keep) {
    options.max_depth = max_depth;
    options.on_line = std::move(keep);
    return Prove::run_prove(options, from, to, std::cerr, ".");
  };
  // Standard input is read when no inputs are given or when one is the file -. The kind matters:
  // prove -f - reads it, while prove -- - has - as a line to decide.
  bool reads_input = options.inputs.empty() ||
                     std::any_of(options.inputs.begin(), options.inputs.end(), [](const Prove::Prove_input& i) {
                       return i.kind == Prove::Prove_input::File && i.text == "-";
                     });
  // With lines or named files alone, as in prove 'a', no line editor is started even at a
  // terminal.
  if (reads_input && line_editing()) return at_terminal(work, prove_failures);
  int status = 0;
  Prove::run_with_large_stack([&](std::size_t max_depth) { status = work(in, out, max_depth, {}); });
  return status;
}

// The program on the given standard streams; returns the exit status.
int run(int argc, char** argv, std::istream& in, std::ostream& out) {
  std::string command = argc > 1 ? argv[1] : "";
  // Looked for only as the first argument; in quillet --svg --help the dialogue gets both and
  // refuses the second.
  if (command == "--help" || command == "-h") {
    out << usage << prove_usage;
    return 0;
  }
  if (command == "--version" || command == "-V") {
    out << version << "\n";
    return 0;
  }
  if (command == "prove") return prove(argc, argv, in, out);
  return dialogue(argc, argv, in, out);
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed output is a write error, reported as such
  Fd_input in_buffer(0);
  Fd_output out_buffer(1);
  std::istream in(&in_buffer);
  std::ostream out(&out_buffer);
  bool proving = argc >= 2 && std::string_view(argv[1]) == "prove";
  int status = 0;
  try {
    // Memory that runs out in the work on the large stack arrives here too: the thread keeps the
    // exception and join throws it again.
    status = run(argc, argv, in, out);
  } catch (const std::bad_alloc&) {  // where the machine gives less memory than the searches are bounded by
    // The answers already given go out before the message about those that are missing.
    out.flush();
    std::cerr << (proving ? "quillet: out of memory: the lines not yet answered are undecided\n" : "quillet: out of memory\n");
    status = proving ? 3 : 1;
  }
  out.flush();
  if (!proving) return with_stream_errors(status, in_buffer.error(), out_buffer.error());
  status = with_stream_errors(status, in_buffer.error(), out_buffer.error(), prove_failures);
  // _Exit runs no destructors or exit handlers and need not flush open streams, so whatever is
  // still buffered has to be written before it; out was flushed above.
  std::cerr.flush();
  std::_Exit(status);  // prove's searches are left as they are: freeing a big one takes long, for nothing
}
