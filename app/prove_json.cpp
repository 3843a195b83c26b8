#include "app/prove_json.h"

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rules/menu.h"
#include "types/console.h"

namespace Prove {

namespace {

using nlohmann::json;

// An absent text becomes null, so the key is there either way.
json optional_text(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// Whether json's dump writes these bytes as they are, between quotes: printable ASCII without a
// quote or a backslash. Every byte is looked at, without a branch, so that an optimised build runs
// the loop many bytes at a time: a derivation's lines can come to a gigabyte, and a loop that the
// compiler could not widen took most of the time of writing them.
bool is_plain(const char* from, const char* to) {
  unsigned char bad = 0;
  for (const char* c = from; c != to; ++c) {
    auto b = static_cast<unsigned char>(*c);
    bad |= static_cast<unsigned char>(static_cast<unsigned char>(b - 0x20) > 0x5e) | (b == '"') | (b == '\\');
  }
  return bad == 0;
}

// A structure's console line as json's dump writes it, appended. A plain line is written as it is,
// without the dump's walk over each byte: a derivation of 20,000 steps 20,000 atoms wide is a
// gigabyte of such lines.
void append_structure(std::string& out, const Structure& s) {
  std::size_t start = out.size();
  out += '"';
  Types::print_structure(out, s);
  while (out.size() > start + 1 && out.back() == ' ') out.pop_back();  // to_console_line()'s trailing blanks
  if (is_plain(out.data() + start + 1, out.data() + out.size())) {
    out += '"';
    return;
  }
  std::string line = out.substr(start + 1);
  out.resize(start);
  out += json(line).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The derivation as json's dump writes it (its keys in order), the structures written by
// append_structure(), handed to `put` a step at a time.
void put_derivation(const Prove_outcome& o, const std::function<void(std::string_view)>& put) {
  std::string step = "[{\"rule\":null,\"structure\":";
  append_structure(step, o.history.steps.front().structure);
  step += '}';
  put(step);
  for (const Move& m : o.moves) {
    const Rule* rule = menu[m.menu_choice].rule;
    if (!rule) continue;  // a menu choice without a step (backtrack on the typed unit): in the answers alone
    step = ",{\"choice\":" + std::to_string(m.menu_choice) + ",\"instance\":" + std::to_string(m.number) +
           ",\"offered\":" + std::to_string(m.offered) + ",\"rule\":" + json(std::string(rule->label)).dump() +
           ",\"structure\":";
    append_structure(step, m.result);
    step += '}';
    put(step);
  }
  put("]");
}

}  // namespace

void put_json_line(const Prove_outcome& o, const Net* net, const std::function<void(std::string_view)>& put) {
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
  // A line that is not UTF-8 is kept readable: its stray bytes become U+FFFD.
  auto dumped = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  if (!derivation_built(o)) {
    put(dumped(line));
    return;
  }
  line["answers"] = answer_lines(o);
  if (net) line["net"] = {{"links", net->links}, {"ones", net->ones}, {"jumps", net->jumps}};
  // The derivation, written apart, takes the place of a 0 under its key: in any string the dump
  // writes, a quote is escaped, so the key with its quotes stands nowhere else.
  line["derivation"] = 0;
  std::string dump = dumped(line);
  const std::string key = "\"derivation\":";
  std::size_t at = dump.find(key + "0") + key.size();
  put(std::string_view(dump).substr(0, at));
  put_derivation(o, put);
  put(std::string_view(dump).substr(at + 1));
}

std::string json_line(const Prove_outcome& o, const Net* net) {
  std::string line;
  put_json_line(o, net, [&](std::string_view piece) { line += piece; });
  return line;
}

}  // namespace Prove
