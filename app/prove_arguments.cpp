/*
 * Turns prove's arguments into a Prove_options, or into the message of the first usage error met.
 * The tuning string is read first; then each argument is taken as a line to decide, a switch
 * looked up in a table, or an option with a value. Lines and files go into one list that keeps
 * their order. After an error, options may be partly filled. A separate function lays out the
 * prover's options as a table.
 */
#include "app/prove_arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace Prove {

namespace {

// The switch a flag of `prove` sets, if it is one.
bool Prove_options::*flag_of(std::string_view arg) {
  using O = Prove_options;
  // Matched whole, so --latex=ebproof finds nothing here and is left to its own branch in
  // read_prove_arguments.
  static const std::pair<std::string_view, bool O::*> flags[] = {
      {"--answers", &O::answers}, {"--latex", &O::latex},     {"--svg", &O::svg},   {"--brief", &O::brief},
      {"--json", &O::json},       {"--as-typed", &O::as_typed}, {"--help", &O::help}, {"-h", &O::help},
      {"--net", &O::net},         {"--net-svg", &O::net_svg},
      {"--version", &O::version}, {"-V", &O::version},
      {"--options", &O::list_options},  // not in the help: the prover's numbers, for tuning
  };
  for (const auto& [name, flag] : flags)
    if (arg == name) return flag;
  return nullptr;
}

// Seconds within (0, most_timeout_seconds], or 0 or none for no limit: infinity. A decimal number,
// with an exponent if need be; a value so small it reads as 0 is refused, not taken for none.
std::optional<double> timeout_of(const std::string& value) {
  if (value == "none") return INFINITY;
  // strtod alone would also take hexadecimal, inf, nan and leading spaces; this leaves it decimal
  // digits, points, signs and exponents.
  if (value.empty() || value.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  double seconds = std::strtod(value.c_str(), &end);
  // 1e stops at the e and 1e999 reads as infinity; both are refused.
  if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > most_timeout_seconds) return std::nullopt;
  // Looks at the digits before the exponent: 0e5 has none above 0 and means no limit, while 1e-999
  // also reads as 0 but has a 1, so it is refused.
  bool zero = value.substr(0, value.find_first_of("eE")).find_first_of("123456789") == std::string::npos;
  if (seconds == 0 && !zero) return std::nullopt;
  return seconds == 0 ? INFINITY : seconds;
}

// The value of an option given as `--name VALUE` or `--name=VALUE`, moving `i` past it.
std::optional<std::string> value_of(const std::vector<std::string>& args, std::size_t& i, std::string_view name) {
  const std::string& arg = args[i];
  // The next argument is taken whatever it starts with, so -f - reads standard input.
  if (arg == name) return i + 1 < args.size() ? std::optional<std::string>(args[++i]) : std::nullopt;
  return arg.substr(name.size() + 1);
}

bool names(const std::string& arg, std::string_view name) {
  // The = after the name is required: --file=x matches --file, --files does not.
  return arg == name || (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=');
}

}  // namespace

std::optional<std::string> read_prove_arguments(const std::vector<std::string>& args, const char* tuned,
                                                Prove_options& options) {
  if (tuned) {  // name=value,... for benchmarks and tuning
    std::string error;
    std::optional<Options> set = Options::parse(tuned, error);
    if (!set) return "QUILLET_OPTIONS: " + error;
    options.search = *set;
  }
  bool only_lines = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The empty check has to come before arg[0] is looked at; an empty argument counts as a line.
    if (only_lines || arg.empty() || arg[0] != '-') {
      options.inputs.push_back({Prove_input::Line, arg});
    } else if (arg == "-") {
      options.inputs.push_back({Prove_input::File, arg});
    } else if (arg == "--") {
      only_lines = true;
    } else if (bool Prove_options::*flag = flag_of(arg)) {
      options.*flag = true;
    } else if (arg == "-f" || names(arg, "--file")) {
      std::optional<std::string> file = value_of(args, i, arg == "-f" ? "-f" : "--file");
      if (!file || file->empty()) return arg + " needs a file (- for standard input)";
      options.inputs.push_back({Prove_input::File, *file});
    } else if (arg.rfind("--latex=", 0) == 0) {
      if (arg != "--latex=ebproof") return "--latex= takes ebproof, not '" + arg.substr(8) + "'";
      options.latex = true;
      options.latex_style = Latex_style::Ebproof;
    } else if (names(arg, "--timeout")) {
      std::optional<std::string> value = value_of(args, i, "--timeout");
      std::optional<double> seconds = value ? timeout_of(*value) : std::nullopt;
      if (!seconds)
        return "--timeout takes seconds above 0, at most " + std::to_string(static_cast<long>(most_timeout_seconds)) +
               ", or 0 or none for no limit" + (value ? ", not '" + *value + "'" : std::string());
      options.timeout_seconds = *seconds;
    } else {
      return "unknown option '" + arg + "' (to decide a line that starts with -, put it after --: quillet prove -- " +
             arg + ")";
    }
  }
  // Each bool counts as 0 or 1, so two of them give 2 and are refused.
  if (options.brief + options.answers + options.json > 1) return "only one of --brief, --answers and --json";
  return std::nullopt;
}

std::string options_table(const Options& options) {
  std::string table;
  for (const Option_row& row : option_rows) {
    std::string name(row.name), value = std::to_string(*options.get(row.name));
    // Pads the name to 27 characters, or by one space when it already has that many, so the
    // columns never run together.
    name.resize(std::max<std::size_t>(name.size() + 1, 27), ' ');
    value.resize(std::max<std::size_t>(value.size() + 1, 11), ' ');
    table += name + value + std::to_string(row.low) + ".." + std::to_string(row.high) + "  " + std::string(row.usage) + "\n";
  }
  return table;
}

}  // namespace Prove
