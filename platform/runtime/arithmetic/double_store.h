#pragma once
// Storing an extended intermediate into a 64-bit double variable.
#include <optional>

#include "platform/runtime/arithmetic/extended.h"

namespace runtime {

// Rounds `value` to the nearest double, ties to even, into `variable`. A
// result beyond the double range gives false and leaves the variable as it
// was: where the processor's unmasked overflow fault
// would stop the store, the caller raises EOverflow. Underflow quietly gives
// a denormal or zero, as the masked fault does.
// Ex: TryStoreDouble(10^400, v) is false; TryStoreDouble(10^-400, v) sets v to 0.0.
inline bool TryStoreDouble(Extended value, double& variable) {
  const auto stored = value.ToDouble();
  // Only a finite value can overflow; infinities never reach here.
  if (stored.overflow) [[unlikely]] return false;
  variable = stored.value;
  return true;
}

// The same store as a value: nothing where it overflows.
inline std::optional<double> TryStoreDouble(Extended value) {
  double stored = 0;
  if (!TryStoreDouble(value, stored)) return std::nullopt;
  return stored;
}

}  // namespace runtime
