/*
 * Copies engine results into fresh JavaScript arrays and objects, so the page holds plain data
 * rather than handles to C++ objects. Each converter builds its value from its argument or from
 * the shared menu table and changes no engine state. Menu positions tie the results together: the
 * numbers that rules() gives out are the same indices that moves_value reports for each move.
 */
#include "web/values.h"

#include <stdexcept>

#include "rules/menu.h"
#include "types/console.h"

namespace Prove {

namespace {

// The kind's name in a tree node: the enum's order is the structural order, not the page's.
const char* kind_name(Types::Kind kind) {
  switch (kind) {
    case Types::Kind::NegAtom: return "neg";
    case Types::Kind::Atom: return "atom";
    case Types::Kind::Par: return "par";
    case Types::Kind::Times: return "times";
  }
  // Reached only if kind holds a value outside the cases above; under guarded the throw becomes a
  // JavaScript Error.
  throw std::logic_error("no such kind");
}

}  // namespace

val path_value(const Path& path) {
  val out = val::array();
  // A JavaScript number is a double, while a 64-bit integer would call for BigInt; whole numbers
  // stay exact up to 2^53.
  for (std::int64_t p : path) out.call<void>("push", static_cast<double>(p));
  return out;
}

val reading_value(const Reading& reading) {
  val out = val::object();
  // The two branches share no keys, so the presence of "structure" tells success from failure.
  if (reading.structure) {
    out.set("structure", Types::to_console(*reading.structure));
    out.set("line", Types::to_console_line(*reading.structure));
    out.set("formula", reading.formula);
  } else {
    out.set("column", static_cast<double>(reading.column));
    out.set("expected", reading.expected);
    out.set("message", where_it_went_wrong(reading));
  }
  return out;
}

val tree(const Structure& s) {
  val node = val::object();
  node.set("k", std::string(kind_name(s.kind())));
  if (s.is_atom()) {
    node.set("n", s.name());
    // Units are atoms too: they keep their name in "n", and "u" is absent for ordinary atoms.
    if (Types::is_one(s)) node.set("u", std::string("one"));
    else if (Types::is_bot(s)) node.set("u", std::string("bot"));
    return node;
  }
  val elements = val::array();
  // Recursion goes as deep as the structure nests, and children keep the order of elements().
  for (const Structure& e : s.elements()) elements.call<void>("push", tree(e));
  node.set("e", elements);
  return node;
}

val rules() {
  val out = val::array();
  for (std::size_t i = 0; i < menu.size(); ++i) {
    // Skipped entries still use up their index: if only entries 1 and 3 had rules, the numbers
    // would be 1 and 3, not 0 and 1.
    if (!menu[i].rule) continue;
    val rule = val::object();
    rule.set("number", static_cast<int>(i));
    rule.set("label", std::string(menu[i].rule->label));
    rule.set("text", std::string(menu[i].text));
    // Compares addresses, so the menu must point at dlis_rule itself; an equal copy would give
    // false.
    rule.set("moves", menu[i].rule == &dlis_rule);
    out.call<void>("push", rule);
  }
  val backtrack = val::object();
  backtrack.set("number", backtrack_choice);
  backtrack.set("text", std::string(menu[backtrack_choice].text));
  val both = val::object();
  both.set("rules", out);
  both.set("backtrack", backtrack);
  return both;
}

val moves_value(const std::vector<Move>& moves) {
  val out = val::array();
  for (const Move& m : moves) {
    val move = val::object();
    move.set("rule", m.menu_choice);
    move.set("number", static_cast<double>(m.number));
    move.set("offered", static_cast<double>(m.offered));
    // menu_choice must be a valid index into menu. An entry without a rule gives an empty label,
    // so the key still holds a string.
    move.set("label", menu[m.menu_choice].rule ? std::string(menu[m.menu_choice].rule->label) : std::string());
    move.set("result", Types::to_console(m.result));
    out.call<void>("push", move);
  }
  return out;
}

}  // namespace Prove
