#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/prove_command.h"

namespace Prove {

// The longest --timeout: a week of seconds, far below where a deadline would overflow the clock.
inline constexpr double most_timeout_seconds = 7 * 24 * 3600;

// Reads the arguments after `prove` into `options`, with `tuned` (QUILLET_OPTIONS, when set) giving
// the prover's options first. An argument before `--` that starts with `-` is an option, `-` alone
// standard input. The message of a usage error, nothing when they read.
std::optional<std::string> read_prove_arguments(const std::vector<std::string>& args, const char* tuned,
                                                Prove_options& options);

// One line per row of the prover's options: its name, the value in `options`, its range and usage.
std::string options_table(const Options& options);

}  // namespace Prove
