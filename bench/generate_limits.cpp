// The wide and deep workloads of the time limit and the memory bound.
#include <algorithm>
#include <string>
#include <utility>

#include "bench/generate.h"

namespace Bench {

using Kind = Formula::Kind;

Formula wide_chain(int pairs) {
  auto x = [](int i) { return "x" + std::to_string(i); };
  Formula f{Kind::Par, "", {neg_atom(x(1))}};
  for (int i = 1; i < pairs; ++i) f.elements.push_back(Formula{Kind::Times, "", {atom(x(i)), neg_atom(x(i + 1))}});
  // With `pairs` at 1 or below the loop adds nothing and this is still x1, giving [ -x1 | x1 ].
  f.elements.push_back(atom(x(std::max(pairs, 1))));
  return f;
}

Formula deep_identity(int depth, int names) {
  Formula f = atom("y"), dual = neg_atom("y");
  // Built from the innermost level out, so level 0, a times, ends outermost: depth 2 gives ( x0 *
  // [ x1 | y ] ) and dual [ -x0 | ( -x1 * -y ) ].
  for (int i = depth - 1; i >= 0; --i) {
    Kind kind = i % 2 ? Kind::Par : Kind::Times, other = i % 2 ? Kind::Times : Kind::Par;
    std::string name = "x" + std::to_string(names > 0 ? i % names : i);
    f = nest_pair(kind, atom(name), std::move(f));
    dual = nest_pair(other, neg_atom(name), std::move(dual));
  }
  // From depth 1 on, `dual` is itself a par; nest_pair keeps it whole.
  return nest_pair(Kind::Par, std::move(dual), std::move(f));
}

}  // namespace Bench
