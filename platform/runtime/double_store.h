#pragma once
// Storing an extended intermediate into a 64-bit double variable.
#include <optional>

#include "extended.h"

namespace runtime {

// Rounds `value` to the nearest double, ties to even. A result beyond the
// double range gives nothing: where the processor's unmasked overflow fault
// would stop the store, the caller raises EOverflow. Underflow quietly gives
// a denormal or zero, as the masked fault does.
// Ex: TryStoreDouble(10^400) is nothing; TryStoreDouble(10^-400) == 0.0.
inline std::optional<double> TryStoreDouble(Extended value) {
  const auto stored = value.ToDouble();
  // Only a finite value can overflow; infinities never reach here.
  if (stored.overflow) [[unlikely]] return std::nullopt;
  return stored.value;
}

// The same store into `variable`: false, the variable as it was, where the
// fault would stop it. Without an optional in between, a flag fewer to set
// and test on the common path.
inline bool TryStoreDouble(Extended value, double& variable) {
  const auto stored = value.ToDouble();
  if (stored.overflow) [[unlikely]] return false;
  variable = stored.value;
  return true;
}

}  // namespace runtime
