/*
 * Reads and writes the search options by name, with the option table as the one list of names,
 * fields and ranges. parse() starts from the defaults and hands each name=value item to set(),
 * which finds the row and lets store() check the number before writing it. Failures come back as a
 * message in `error`.
 */
#include "search/options.h"

#include <charconv>
#include <type_traits>
#include <utility>

namespace Prove {

namespace {

// Calls f(name, field, low, high) for each row of `options`, in the table's order.
template <class Self, class F>
void each_option(Self& options, F&& f) {
// Braces refuse a narrowing conversion, so a bound that does not fit fails to compile.
#define QUILLET_OPTION_VISIT(name, type, value, low, high, usage) f(std::string_view(#name), options.name, std::int64_t{low}, std::int64_t{high});
  QUILLET_OPTIONS(QUILLET_OPTION_VISIT)
#undef QUILLET_OPTION_VISIT
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string range_text(std::int64_t low, std::int64_t high) { return std::to_string(low) + ".." + std::to_string(high); }

template <class T>
bool store(T& field, std::string_view name, std::string_view text, std::int64_t low, std::int64_t high, std::string& error) {
  std::int64_t v = 0;
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so "12x" is caught by `end`. A number
  // too large for 64 bits gets this message too.
  if (fault != std::errc{} || end != text.data() + text.size() || text.empty()) {
    error = "option " + std::string(name) + ": '" + std::string(text) + "' is not a whole number";
    return false;
  }
  bool fits = true;
  // std::in_range does not accept bool, so a bool field relies on its row's range alone.
  if constexpr (!std::is_same_v<T, bool>) fits = std::in_range<T>(v);
  if (v < low || v > high || !fits) {
    error = "option " + std::string(name) + ": " + std::string(text) + " is outside its range " + range_text(low, high);
    return false;
  }
  field = static_cast<T>(v);
  return true;
}

}  // namespace

bool Options::set(std::string_view name, std::string_view value, std::string& error) {
  bool known = false, stored = false;
  each_option(*this, [&](std::string_view row, auto& field, std::int64_t low, std::int64_t high) {
    // Leaves only the visitor; the remaining rows are still visited.
    if (row != name) return;
    known = true;
    stored = store(field, name, trimmed(value), low, high, error);
  });
  if (!known) error = "unknown option '" + std::string(name) + "'";
  return stored;
}

std::optional<std::int64_t> Options::get(std::string_view name) const {
  std::optional<std::int64_t> found;
  each_option(*this, [&](std::string_view row, const auto& field, std::int64_t, std::int64_t) {
    if (row == name) found = static_cast<std::int64_t>(field);
  });
  return found;
}

std::optional<Options> Options::parse(std::string_view text, std::string& error) {
  Options options;
  if (trimmed(text).empty()) return options;
  // `<=` lets a trailing comma count as an empty item: for "a=1," the second round starts at 4,
  // the size, and is refused. Without the comma, `at` is 4 past a size of 3 and the loop ends.
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = std::min(text.find(',', at), text.size());
    std::string_view item = text.substr(at, end - at);
    std::size_t equals = item.find('=');
    if (equals == std::string_view::npos || trimmed(item.substr(0, equals)).empty()) {
      error = "expected name=value, not '" + std::string(item) + "'";
      return std::nullopt;
    }
    // A name given twice keeps its later value; the first bad item discards all.
    if (!options.set(trimmed(item.substr(0, equals)), item.substr(equals + 1), error)) return std::nullopt;
    at = end + 1;
  }
  return options;
}

}  // namespace Prove
