#pragma once
// Storing an extended intermediate into a 64-bit double variable.
#include "extended.h"

namespace runtime {

// Rounds `value` to the nearest double, ties to even. A result beyond the
// double range raises EOverflow, as the processor's unmasked overflow fault
// would; underflow quietly gives a denormal or zero, as its masked fault does.
// Ex: StoreDouble(10^400) throws; StoreDouble(10^-400) == 0.0.
double StoreDouble(Extended value);

}  // namespace runtime
