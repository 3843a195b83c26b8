#include "rules/proof_net.h"

#include "rules/atoms.h"

namespace Prove {

std::vector<Structure> leaves_of(const Structure& s) {
  std::vector<Structure> leaves;
  for_each_atom(s, [&](const Structure& atom) { leaves.push_back(atom); });
  return leaves;
}

}  // namespace Prove
