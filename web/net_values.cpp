/*
 * Carries nets between their JavaScript form and Net, and answers the page's requests about them.
 * A net from the page is read by net_of_value(), then either checked against a structure or turned
 * into a derivation that replaces the proof's history. In the other direction, net_outcome_value()
 * reads a net off a derivation the prover found. Failures that these functions foresee come back
 * as a message in the result object.
 */
#include "web/net_values.h"

#include <chrono>

#include "app/prove_outcome.h"
#include "search/flat_form.h"
#include "search/net_derivation.h"
#include "web/values.h"

namespace Prove {

namespace {

using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// JavaScript numbers arrive as doubles; the cast drops any fraction.
std::size_t number(const val& v) { return static_cast<std::size_t>(v.as<double>()); }

Pairs pairs_of(const val& list) {
  Pairs out;
  for (std::size_t i = 0, n = number(list["length"]); i < n; ++i) out.push_back({number(list[i][0]), number(list[i][1])});
  return out;
}

val pairs_value(const Pairs& pairs) {
  val out = val::array();
  for (auto [x, y] : pairs) {
    val pair = val::array();
    pair.call<void>("push", static_cast<double>(x));
    pair.call<void>("push", static_cast<double>(y));
    out.call<void>("push", pair);
  }
  return out;
}

val paths_value(const std::vector<Path>& paths) {
  val out = val::array();
  for (const Path& p : paths) out.call<void>("push", path_value(p));
  return out;
}

const char* kind_word(Net_check::Kind kind) {
  switch (kind) {
    case Net_check::Kind::Correct: return "correct";
    case Net_check::Kind::Ill_formed: return "ill-formed";
    case Net_check::Kind::Cycle: return "cycle";
    case Net_check::Kind::Apart: return "apart";
  }
  return "";
}

// Whole milliseconds, the rest cut off: 1.5 gives 1500 and 0.0015 gives 1. The steady clock keeps
// the limit unaffected by changes to the system time.
std::chrono::steady_clock::time_point after(double seconds) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace

Net net_of_value(const val& net) {
  Net out{pairs_of(net["links"]), {}, pairs_of(net["jumps"])};
  for (std::size_t i = 0, n = number(net["ones"]["length"]); i < n; ++i) out.ones.push_back(number(net["ones"][i]));
  return out;
}

// Uses the same keys and pair layout that net_of_value() reads, so the page can hand the result
// back as a net.
val net_value(const Net& net) {
  val out = val::object();
  out.set("links", pairs_value(net.links));
  val ones = val::array();
  for (std::size_t k : net.ones) ones.call<void>("push", static_cast<double>(k));
  out.set("ones", ones);
  out.set("jumps", pairs_value(net.jumps));
  return out;
}

// Sets all five keys whatever the outcome, so the caller can read them without testing for their
// presence.
val net_check_value(const Structure& s, const Net& net) {
  Net_check c = check_net(s, net);
  val out = val::object();
  out.set("kind", std::string(kind_word(c.kind)));
  out.set("message", c.message);
  val switching = val::array();
  for (const auto& [par, kept] : c.switching) {
    val pair = val::array();
    pair.call<void>("push", path_value(par));
    pair.call<void>("push", static_cast<double>(kept));
    switching.call<void>("push", pair);
  }
  out.set("switching", switching);
  out.set("cycle", paths_value(c.cycle));
  val parts = val::array();
  for (const std::vector<Path>& part : c.parts) parts.call<void>("push", paths_value(part));
  out.set("parts", parts);
  return out;
}

val net_derivation_value(const Structure& s, const Net& net, double seconds, History& history) {
  val out = val::object();
  if (check_net(s, net).kind != Net_check::Kind::Correct) {
    out.set("message", std::string("not a proof net"));
    return out;
  }
  // The limit starts here, so the time spent on the check above does not count against it.
  Net_derivation d = derivation_of_net(s, net, {.want = Want::Moves, .deadline = after(seconds)});
  if (d.verdict != Verdict::Derivable) {
    out.set("message", std::string(d.verdict == Verdict::Unknown ? "no derivation within the limit" : "no derivation in the dialogue's rules"));
    return out;
  }
  // Replaced only on success: both returns above leave the caller's history as it was. s is not
  // read after this, which matters if it refers into that history.
  history = std::move(d.history);
  out.set("moves", moves_value(d.moves));
  return out;
}

val net_outcome_value(const Prove_outcome& o) {
  val out = val::object();
  // The comma runs set() for its effect and then returns out, holding the message alone.
  if (!o.reading.structure) return out.set("message", where_it_went_wrong(o.reading)), out;
  out.set("verdict", verdict_word(o));
  if (o.reason) out.set("reason", *o.reason);
  // Without a derivation there is no net to read, so the object ends with the verdict and the
  // reason, if one was given.
  if (o.verdict != Verdict::Derivable) return out;
  const Structure& typed = *o.reading.structure;
  Net net = net_of_derivation(o.history);
  // The net belongs to the structure the history starts from. When that differs from the typed
  // one, the net is translated, so that what the page gets always fits the line as typed.
  if (!structural_equal(o.history.steps.front().structure, typed))  // derived from the flat form
    net = net_carried_back(net, typed, [](const Structure& x) { return flat_form(x); });
  out.set("net", net_value(net));
  return out;
}

}  // namespace Prove
