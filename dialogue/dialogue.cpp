#include "dialogue/dialogue.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "dialogue/derivation.h"
#include "dialogue/export.h"
#include "dialogue/reading.h"
#include "dialogue/step.h"
#include "dialogue/streams.h"
#include "lexer/lexer.h"
#include "parser/parser.h"
#include "rules/canonical.h"
#include "rules/history.h"
#include "rules/internal_error.h"
#include "rules/rules.h"

namespace Prove {

namespace {

constexpr std::string_view contact_address = "prover@example.org";  // shown in the banner

struct Session {  // all the state of one run of the dialogue
  Console& io;
  const Menu& menu;
  std::size_t max_depth;  // brackets a line may open at once
  History history;
  Export_target exports;
  std::function<void()> on_structure;  // called after each line read as a structure other than quit
  Dialogue_options options;
};

enum class Menu_end { Done, Quit };

Menu_end rule_menu_loop(Session& session, Structure current);

void write_banner(Console& io, const Dialogue_options& options) {
  io.write("Quillet - Interactive Taluvi Prover - ");
  io.write(contact_address);
  io.write("\n\n");
  io.write("Type the MLL structure to prove or 'quit' to exit.\n");
  io.write("For the units, use 'bot' and '1'.\n");
  io.write("Example: [ a | b | 1 | ( -a * -b * bot ) ]\n");
  if (options.formulas) io.write("Formulas too: (a * b) -o (b * a)\n");
  io.write("\n");
}

// The structure of the next line. With formulas, a formula's structure is shown before the menu,
// and a line that is neither says where it went wrong before the syntax error.
Structure read_structure(Session& session, Lexer::Reader& reader) {
  if (!session.options.formulas) return sort_structure(Parser::parse_line(reader, session.max_depth));
  Console& io = session.io;
  Reading reading = read_line_text(io.read_line(), session.max_depth);
  if (!reading.structure) {
    io.write("At " + where_it_went_wrong(reading) + ".\n");
    throw Parser::Parse_error("not a structure nor a formula");
  }
  if (reading.formula) {
    io.write("\n");
    io.write(*reading.structure);
    io.write("\n");
  }
  return *reading.structure;
}

void write_syntax_error(Console& io) {
  io.write("Syntax error.\n");
  io.write("Please see the example for the correct syntax.\n\n");
}

// Structures until one is quit; each proof runs on the same reader. Returns at quit.
void prompt_loop(Session& session, Lexer::Reader& reader) {
  Console& io = session.io;
  for (;;) {
    write_banner(io, session.options);
    Structure s = read_structure(session, reader);
    if (s.is_atom_named("quit")) {
      io.write("\nBye.\n");
      return;
    }
    if (session.on_structure) session.on_structure();
    start_history(session.history, s);
    if (rule_menu_loop(session, s) == Menu_end::Quit) return;
    io.write("\n\n");
  }
}

// Reads lines until one is the number of a menu entry.
int read_rule_choice(Console& io, const Menu& menu) {
  for (;;) {
    if (std::optional<std::size_t> n = decimal_value(io.read_line(), menu.size() - 1)) return static_cast<int>(*n);
    io.write("\nPlease enter a valid choice: ");
  }
}

// The menu, until the proof is done or the user quits.
Menu_end rule_menu_loop(Session& session, Structure current) {
  Console& io = session.io;
  for (;;) {
    io.write("\nWhich rule do you want to apply?\n\n");
    io.write(menu_line(session.menu));
    int choice = read_rule_choice(io, session.menu);
    if (choice == quit_choice) {
      if (session.history.steps.size() > 1) {
        offer_export(io, session.history, session.exports);
        print_derivation(io, session.history);
      }
      io.write("Bye.\n");
      return Menu_end::Quit;
    }
    if (const Rule* rule = session.menu[choice].rule)
      current = step(io, session.history, *rule, current);
    else if (choice == backtrack_choice)
      current = backtrack(io, session.history);
    else
      internal_error(12);
    if (is_one(current)) {
      io.write("\nDone.\n\n");
      print_derivation(io, session.history);
      offer_export(io, session.history, session.exports);
      clear_history(session.history);
      return Menu_end::Done;
    }
  }
}

// Banner, structure, menu; until quit or the end of input.
void main_loop(Session& session) {
  Console& io = session.io;
  try {
    for (;;) {
      Lexer::Reader reader([&io] { return io.next_line(); });
      try {
        prompt_loop(session, reader);
        return;
      } catch (const Internal_error& e) {
        io.write("Error " + std::to_string(e.number) + "\nPlease send an email with the input structure.\n");
        wait_for_enter(io);
        write_syntax_error(io);
      } catch (const Parser::Too_deep& e) {
        io.write("The structure is nested more than " + std::to_string(e.limit) + " levels deep.\n");
        write_syntax_error(io);
      } catch (const std::bad_alloc&) {
        io.write("There is not enough memory for this structure.\n");
        write_syntax_error(io);
      } catch (const Lexer::Failure&) {
        write_syntax_error(io);
      } catch (const Parser::Parse_error&) {
        write_syntax_error(io);
      }
    }
  } catch (const Lexer::Eof&) {
    // The end of input at any prompt ends the program quietly.
  }
}

}  // namespace

int run_dialogue(std::istream& in, std::ostream& out, const std::filesystem::path& folder, std::size_t max_depth,
                 const Menu& entries, std::function<void()> on_structure, Dialogue_options options) {
  Console io(in, out);
  Session session{io, entries, max_depth, {}, {folder, 1, true, options.svg, options.latex_style}, std::move(on_structure), options};
  try {
    main_loop(session);
    io.flush();
  } catch (const Output_failed&) {
    return 1;
  }
  return 0;
}

}  // namespace Prove
