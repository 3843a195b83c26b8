#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#ifdef QUILLET_LINE_EDITING
#include "app/terminal.h"
#endif
#include "app/large_stack.h"
#include "app/prove_command.h"
#include "app/std_streams.h"
#include "dialogue/dialogue.h"

namespace {

constexpr std::string_view version = "quillet 0.1.0";

constexpr std::string_view usage =
    "Usage: quillet                       the interactive proof dialogue\n"
    "       quillet --svg                 the dialogue, each export also drawn in proofN.svg\n"
    "       quillet prove [OPTIONS] [STRUCTURE...]\n"
    "                                     decide each structure (one per line of standard input when none)\n"
    "       quillet --help | -h           this text\n"
    "       quillet --version             the version\n"
    "\n"
    "Options of prove:\n"
    "  --answers            print the lines that replay each derivation in the dialogue\n"
    "  --brief              print only one line per structure: VERDICT, a tab, the structure as given\n"
    "  --latex              write each derivation to proof1.tex, proof2.tex, ... (the next free names);\n"
    "                       with --answers or --brief the confirmations go to standard error\n"
    "  --svg                draw each derivation in proof1.svg, proof2.svg, ...; with --latex, proofN.tex\n"
    "                       and proofN.svg under one number (rsvg-convert -f pdf proofN.svg makes a PDF)\n"
    "  --timeout SECONDS    give up on a structure after this long (default 10): verdict unknown\n"
    "  --                   what follows are structures, even when they start with -\n"
    "\n"
    "Structures: atoms a, negations -a, units 1 and bot, pars [ x | y | ... ], times ( x * y * ... ),\n"
    "  nested freely on one line; names are letters, digits, _ and ~, not starting with a digit.\n"
    "Rules: ai[dn] turns a and -a (or 1 and bot) of one par into 1; dlis moves an element of a par next\n"
    "  to an element of a times in that par that it interacts with; u1[dn] removes a bot from a par,\n"
    "  u2[dn] a 1 from a times. -bot pairs with bot only in ai: u2 and dlis ignore it; type 1 instead.\n"
    "A proof rewrites the structure until it is 1; quit, or the end of input, ends the dialogue.\n"
    "\n"
    "Exit status of prove: 0 all derivable, 1 one not derivable, 3 one unknown and none not derivable,\n"
    "2 bad input or usage. Any command: 1 when standard output cannot be written or standard input\n"
    "cannot be read (said on standard error).\n";

int usage_error(const std::string& message) {
  std::cerr << "quillet: " << message << "\nTry 'quillet --help' for more information.\n";
  return 2;
}

// Reads the arguments of `prove`; returns an exit status for a usage error.
int parse_prove(int argc, char** argv, Prove::Prove_options& options) {
  bool only_structures = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (only_structures || arg.rfind("--", 0) != 0) {
      options.texts.push_back(arg);
    } else if (arg == "--") {
      only_structures = true;
    } else if (arg == "--answers") {
      options.answers = true;
    } else if (arg == "--latex") {
      options.latex = true;
    } else if (arg == "--svg") {
      options.svg = true;
    } else if (arg == "--brief") {
      options.brief = true;
    } else if (arg == "--timeout" || arg.rfind("--timeout=", 0) == 0) {
      std::string value = arg == "--timeout" ? (i + 1 < argc ? argv[++i] : "") : arg.substr(10);
      char* end = nullptr;
      double seconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !(seconds > 0)) return usage_error("--timeout needs a number of seconds above 0");
      options.timeout_seconds = seconds;
    } else {
      return usage_error("unknown option '" + arg + "'");
    }
  }
  if (options.brief && options.answers) return usage_error("--brief and --answers cannot go together");
  return 0;
}

// The program on the given standard streams; returns the exit status.
int run(int argc, char** argv, std::istream& in, std::ostream& out) {
  int status = 0;
  bool svg = argc == 2 && std::string_view(argv[1]) == "--svg";  // the dialogue, its exports drawn too
  if (argc == 1 || svg) {
#ifdef QUILLET_LINE_EDITING
    if (isatty(0) && isatty(1)) {  // a person at a terminal: line editing and history
      Terminal terminal(history_file_from_environment());
      Prove::run_with_large_stack([&](std::size_t max_depth) {
        status = Prove::run_dialogue(terminal.in(), terminal.out(), ".", max_depth, Prove::menu,
                                     [&] { terminal.keep_last_line(); }, svg);
      });
      return with_stream_errors(status, 0, terminal.finish());
    }
#endif
    Prove::run_with_large_stack(
        [&](std::size_t max_depth) { status = Prove::run_dialogue(in, out, ".", max_depth, Prove::menu, {}, svg); });
    return status;
  }
  std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    out << usage;
    return 0;
  }
  if (command == "--version") {
    out << version << "\n";
    return 0;
  }
  if (command == "--svg") return usage_error("unexpected argument '" + std::string(argv[2]) + "' after --svg");
  if (command != "prove") return usage_error((command.rfind("-", 0) == 0 ? "unknown option '" : "unknown command '") + command + "'");
  Prove::Prove_options options;
  if (int error = parse_prove(argc, argv, options)) return error;
  Prove::run_with_large_stack([&](std::size_t max_depth) {
    options.max_depth = max_depth;
    status = Prove::run_prove(options, in, out, std::cerr, ".");
  });
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed output is a write error, reported as such
  Fd_input in_buffer(0);
  Fd_output out_buffer(1);
  std::istream in(&in_buffer);
  std::ostream out(&out_buffer);
  int status = run(argc, argv, in, out);
  out.flush();
  return with_stream_errors(status, in_buffer.error(), out_buffer.error());
}
