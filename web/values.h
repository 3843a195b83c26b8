#pragma once
// The engine's values as JavaScript sees them: paths, readings, trees, the menu and moves.
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <vector>

#include "dialogue/reading.h"
#include "rules/path.h"
#include "search/move.h"

namespace Prove {

using emscripten::val;

// What f returns; a C++ exception comes to JavaScript as an Error with its message.
template <class F>
val guarded(F f) {
  try {
    return val(f());
  } catch (const std::exception& e) {
    val::global("Error").new_(std::string(e.what())).throw_();
  }
}

val path_value(const Path& path);                  // [1, 2, ...]
// {structure, line, formula} for a structure or formula (the structure as the dialogue prints it,
// and as a line to type); {column, expected, message} for a line that is neither.
val reading_value(const Reading& reading);
// The nested form of a structure for drawing: {k: "neg", "atom", "par" or "times", n: name,
// u: "one" or "bot" for a unit, e: [...]}.
val tree(const Structure& s);
// The menu's rules for the page's buttons and keys: {rules: [{number, label, text (as the menu
// shows it), moves (its instances move parts rather than remove them)}], backtrack: {number, text}}.
val rules();
val moves_value(const std::vector<Move>& moves);  // [{rule, number, offered, label, result}, ...]

}  // namespace Prove
