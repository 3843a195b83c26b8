/*
 * Fits a derivation's net to the structure that was decided and prints it; both steps compare the
 * history's first structure with the decided one, so they need an outcome whose history is not
 * empty.
 */
#include "app/prove_net.h"

#include "search/flat_form.h"
#include "types/console.h"

namespace Prove {

namespace {

bool starts_elsewhere(const Prove_outcome& o) { return !structural_equal(o.history.steps.front().structure, *o.decided); }

}  // namespace

Net net_on_decided(const Prove_outcome& o, const Net& on_start) {
  // Equal structures number their leaves alike, so the net can be returned as it is.
  if (!starts_elsewhere(o)) return on_start;
  return net_carried(on_start, o.history.steps.front().structure, [](const Structure& s) { return flat_form(s); });
}

std::string net_line(const Prove_outcome& o, const Net& net) {
  std::string line = starts_elsewhere(o) ? "net on " + Types::to_console_line(*o.decided) + ":" : "net:";
  line += " links";
  for (auto [x, y] : net.links) line += " " + std::to_string(x) + "-" + std::to_string(y);
  line += "; ones";
  for (std::size_t k : net.ones) line += " " + std::to_string(k);
  line += "; jumps";
  for (auto [b, t] : net.jumps) line += " " + std::to_string(b) + ">" + std::to_string(t);
  return line;
}

}  // namespace Prove
