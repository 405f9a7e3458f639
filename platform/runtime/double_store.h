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

}  // namespace runtime
