#pragma once

#include <filesystem>
#include <istream>
#include <ostream>

#include "rules/menu.h"

namespace Prove {

// Runs the whole dialogue on the given streams, offering the given menu and exporting into
// `folder`; returns the exit status.
int run_dialogue(std::istream& in, std::ostream& out, const std::filesystem::path& folder, const Menu& entries = menu);

}  // namespace Prove
