#include "app/prove_json.h"

#include <nlohmann/json.hpp>

#include "rules/menu.h"
#include "types/console.h"

namespace Prove {

namespace {

using nlohmann::json;

json optional_text(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

json derivation(const Prove_outcome& o) {
  json steps = json::array();
  steps.push_back({{"rule", nullptr}, {"structure", Types::to_console_line(o.history.steps.front().structure)}});
  for (const Move& m : o.moves) {
    const Rule* rule = menu[m.menu_choice].rule;
    if (!rule) continue;  // a menu choice without a step (backtrack on the typed unit): in the answers alone
    steps.push_back({{"rule", std::string(rule->label)},
                     {"choice", m.menu_choice},
                     {"instance", m.number},
                     {"offered", m.offered},
                     {"structure", Types::to_console_line(m.result)}});
  }
  return steps;
}

}  // namespace

std::string json_line(const Prove_outcome& o, const Net* net) {
  json line = {{"input", o.input}, {"file", o.file ? json(*o.file) : json(nullptr)}, {"line", o.line},
               {"notation", o.reading.formula ? "formula" : "structure"}};
  line["verdict"] = verdict_word(o);
  if (!o.reading.structure) {
    line["column"] = o.reading.column;
    line["expected"] = o.reading.expected;
  } else {
    line["structure"] = Types::to_console_line(*o.decided);
    line["reason"] = optional_text(o.reason);
    line["note"] = optional_text(flat_note(o));
  }
  if (o.problem) {
    line["problem"] = o.problem->conjecture.empty() ? json(nullptr) : json(o.problem->conjecture);
    if (!o.reading.structure) line["input"] = nullptr;  // a problem that does not read has no line
    std::string status = status_word(o.problem->status);
    line["status"] = status.empty() ? json(nullptr) : json(status);
    Agreement a = agreement(o);
    line["agrees"] = a == Agreement::Untold ? json(nullptr) : json(a == Agreement::Agrees);
  }
  line["seconds"] = o.seconds;
  if (derivation_built(o)) {
    line["derivation"] = derivation(o);
    line["answers"] = answer_lines(o);
    if (net) line["net"] = {{"links", net->links}, {"ones", net->ones}, {"jumps", net->jumps}};
  }
  // A line that is not UTF-8 is kept readable: its stray bytes become U+FFFD.
  return line.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace Prove
