#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "dialogue/latex.h"
#include "dialogue/streams.h"
#include "rules/history.h"

namespace Prove {

inline constexpr std::string_view contact_address = "prover@example.org";  // shown in the banner

struct Session {  // all the state of one run of the dialogue
  Console& io;
  History history;
  Export_target exports;
};

enum class Menu_end { Done, Quit };

// Runs the whole dialogue on the given streams, exporting into `folder`; returns the exit status.
int run_dialogue(std::istream& in, std::ostream& out, const std::filesystem::path& folder);
void main_loop(Session& session);                             // banner, structure, menu; until quit or end of input
Menu_end rule_menu_loop(Session& session, Structure current);  // until the proof is done or the user quits
int read_rule_choice(Console& io);                             // reads lines until one is 0 to 5
bool all_digits(std::string_view text);                        // true also for the empty text

}  // namespace Prove
