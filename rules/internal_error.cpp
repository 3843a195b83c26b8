/*
 * Turns an error number into a thrown Internal_error, so callers never regain control.
 */
#include "rules/internal_error.h"

namespace Prove {

void internal_error(int number) { throw Internal_error(number); }

}  // namespace Prove
