// The engine of the browser page: the console's reading, rules, listings, renderers and prover,
// handed to JavaScript through embind. Structures stay on this side, in a Proof; JavaScript gets
// their console text, their nested form for drawing, and the listings' instances as paths.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/prove_outcome.h"
#include "dialogue/latex.h"
#include "dialogue/reading.h"
#include "dialogue/svg.h"
#include "rules/choices.h"
#include "rules/history.h"
#include "rules/menu.h"
#include "search/flat_form.h"
#include "search/search.h"
#include "types/console.h"
#include "web/net_values.h"
#include "web/values.h"

namespace Prove {
namespace {

// Brackets a line may open at once in the page. The walks below recurse once per level, on the
// stack the browser gives WebAssembly (about 1 MB): 2,000 levels were measured to pass the rules and
// both renderers, 5,000 to overflow.
constexpr std::size_t page_nesting = 2000;
// Brackets a line may open at once for the page's prover, which recurses deeper per level than the
// rules: 1,900 levels were measured to overflow it in the Worker, 1,000 to pass.
constexpr std::size_t prover_nesting = 1000;

const Rule& rule_numbered(int number) {
  if (number < 1 || number >= backtrack_choice) throw std::invalid_argument("not a rule's number");
  return *menu[number].rule;
}

}  // namespace

// One proof as the dialogue runs it: the history, and the listing last made, whose choices are
// taken by their numbers. Structures stay here: the console text of some (an empty par left by u1)
// does not read back.
class Proof {
 public:
  // Reads a line as a structure, or also as a formula; either starts the proof from it. A line that
  // is neither says where it went wrong.
  val start(const std::string& line, bool formulas) {
    return guarded([&] {
      Reading reading = read_line_text(line, page_nesting, formulas);
      if (reading.structure) {
        start_history(m_history, *reading.structure);
        m_listed.clear();
      }
      return reading_value(reading);
    });
  }

  std::string current() const { return Types::to_console(m_history.steps.back().structure); }
  val current_tree() const { return tree(m_history.steps.back().structure); }
  bool is_done() const { return is_one(m_history.steps.back().structure); }
  // The current structure's flat form as a line to type.
  std::string flat_line() const { return Types::to_console_line(flat_form(m_history.steps.back().structure)); }

  // The choices the dialogue lists for the rule (its menu number), in its order: the paths of each
  // instance's two places (empty for a unit's second place). Their results come one at a time from
  // result(): a listing's results on a big structure run to megabytes of text.
  val choices(int rule_number) {
    return guarded([&] {
      m_rule = &rule_numbered(rule_number);
      m_listed = offered_choices(*m_rule, m_history.steps.back().structure);
      val out = val::array();
      for (const Choice& c : m_listed) {
        val choice = val::object();
        choice.set("first", path_value(c.instance.first.path));
        choice.set("second", path_value(c.instance.second.path));
        out.call<void>("push", choice);
      }
      return out;
    });
  }

  // The console text of the result of the choice numbered from 1 in the listing last made.
  val result(int number) {
    return guarded([&] { return Types::to_console(listed(number).result); });
  }

  // Takes the choice numbered from 1 in the listing last made as the next step.
  val apply(int number) {
    return guarded([&] {
      if (number < 1 || static_cast<std::size_t>(number) > m_listed.size())
        throw std::invalid_argument("no such choice");
      record_step(m_history, std::string(m_rule->label), m_listed[number - 1].result);
      m_listed.clear();
      return current();
    });
  }

  // Drops the newest step; false when there is none.
  bool backtrack() {
    if (m_history.steps.size() <= 1) return false;
    m_history.steps.pop_back();
    m_listed.clear();
    return true;
  }

  // [[label, console text], ...], oldest first; the first label is empty.
  val steps() const {
    val out = val::array();
    for (std::size_t i = 0; i < m_history.steps.size(); ++i) out.call<void>("push", step(static_cast<int>(i)));
    return out;
  }
  int step_count() const { return static_cast<int>(m_history.steps.size()); }
  // [label, console text] of the step numbered from 0, for drawing one row at a time.
  val step(int index) const {
    if (index < 0 || index >= step_count()) val::global("Error").new_(std::string("no such step")).throw_();
    const Step& s = m_history.steps[index];
    val pair = val::array();
    pair.call<void>("push", s.label);
    pair.call<void>("push", Types::to_console(s.structure));
    return pair;
  }

  // The net on the first structure (web/net_values.h): its tree, whether a net makes a proof net of
  // it, and the derivation a correct one gives, which becomes the proof.
  val first_tree() const { return tree(first()); }
  val check(val net) const {
    return guarded([&] { return net_check_value(first(), net_of_value(net)); });
  }
  val derive(val net, double seconds) {
    return guarded([&] {
      Structure s = first();
      m_listed.clear();
      return net_derivation_value(s, net_of_value(net), seconds, m_history);
    });
  }

  std::string latex() const { return latex_document(m_history.steps); }
  std::string svg() const { return svg_document(m_history.steps); }

 private:
  const Structure& first() const { return m_history.steps.front().structure; }
  const Choice& listed(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) > m_listed.size()) throw std::invalid_argument("no such choice");
    return m_listed[number - 1];
  }

  History m_history{{{"", Types::one()}}};  // the unit until a line is read
  const Rule* m_rule = nullptr;
  std::vector<Choice> m_listed;
};


// Decides a line as `quillet prove` does (decide_line), on one lane, within the page's nesting.
Prove_outcome decided(const std::string& line, Decide_options options) {
  options.max_depth = prover_nesting;
  return decide_line(line, options, Searcher(search));  // on one lane
}

// {verdict, structure, reason, note} and, when the moves were wanted and built, {asTyped, start (a
// line that reads as the first structure), moves}; for a line that is neither, {message}.
val outcome_value(const Prove_outcome& o, Want want) {
  val out = val::object();
  if (!o.reading.structure) {
    out.set("message", where_it_went_wrong(o.reading));
    return out;
  }
  const Structure& typed = *o.reading.structure;
  out.set("verdict", verdict_word(o));
  out.set("structure", Types::to_console(typed));
  if (o.reason) out.set("reason", *o.reason);
  if (std::optional<std::string> note = flat_note(o)) out.set("note", *note);
  if (wants_moves(want) && derivation_built(o)) {
    const Structure& start = o.history.steps.front().structure;
    out.set("asTyped", structural_equal(start, typed));
    out.set("start", Types::to_console_line(start));
    out.set("moves", moves_value(o.moves));
  }
  return out;
}

// The verdict, and what else the caller wants of it.
val prove(const std::string& line, double seconds, Want want) {
  return guarded([&] { return outcome_value(decided(line, {.timeout_seconds = seconds, .want = want}), want); });
}

// The numbered moves of a line whose verdict alone was derivable, in a search of their own: the
// verdict stays derivable when its limit comes first, the derivation then not built.
val derivation(const std::string& line, double seconds) {
  Decide_options options{.timeout_seconds = seconds, .want = Want::Numbered_moves, .found_derivable = true};
  return guarded([&] { return outcome_value(decided(line, options), options.want); });
}

// The verdict and the net of a derivable line's derivation (net_outcome_value).
val prove_net(const std::string& line, double seconds) {
  return guarded([&] { return net_outcome_value(decided(line, {.timeout_seconds = seconds, .want = Want::Moves})); });
}

}  // namespace Prove

EMSCRIPTEN_BINDINGS(quillet) {
  emscripten::enum_<Prove::Want>("Want")
      .value("Verdict", Prove::Want::Verdict)
      .value("Moves", Prove::Want::Moves)
      .value("Numbered_moves", Prove::Want::Numbered_moves);
  emscripten::function("rules", &Prove::rules);
  emscripten::class_<Prove::Proof>("Proof")
      .constructor<>()
      .function("start", &Prove::Proof::start)
      .function("current", &Prove::Proof::current)
      .function("tree", &Prove::Proof::current_tree)
      .function("isDone", &Prove::Proof::is_done)
      .function("flatLine", &Prove::Proof::flat_line)
      .function("choices", &Prove::Proof::choices)
      .function("result", &Prove::Proof::result)
      .function("apply", &Prove::Proof::apply)
      .function("backtrack", &Prove::Proof::backtrack)
      .function("steps", &Prove::Proof::steps)
      .function("stepCount", &Prove::Proof::step_count)
      .function("step", &Prove::Proof::step)
      .function("latex", &Prove::Proof::latex)
      .function("svg", &Prove::Proof::svg)
      .function("firstTree", &Prove::Proof::first_tree)
      .function("checkNet", &Prove::Proof::check)
      .function("derive", &Prove::Proof::derive);
  emscripten::function("prove", &Prove::prove);
  emscripten::function("derivation", &Prove::derivation);
  emscripten::function("proveNet", &Prove::prove_net);
}
