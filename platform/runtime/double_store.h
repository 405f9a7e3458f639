#pragma once
// Storing an extended intermediate into a 64-bit double variable.
#include <optional>

#include "extended.h"

namespace runtime {

// Raises EOverflow; out of line so that the store stays small enough to inline.
[[noreturn]] void ThrowStoreOverflow();

// Rounds `value` to the nearest double, ties to even. A result beyond the
// double range raises EOverflow, as the processor's unmasked overflow fault
// would; underflow quietly gives a denormal or zero, as its masked fault does.
// Ex: StoreDouble(10^400) throws; StoreDouble(10^-400) == 0.0.
inline double StoreDouble(Extended value) {
  const auto stored = value.ToDouble();
  // Only a finite value can overflow; infinities never reach here.
  if (stored.overflow) [[unlikely]] ThrowStoreOverflow();
  return stored.value;
}

// As StoreDouble, but an overflow gives nothing instead of raising EOverflow.
inline std::optional<double> TryStoreDouble(Extended value) {
  const auto stored = value.ToDouble();
  if (stored.overflow) [[unlikely]] return std::nullopt;
  return stored.value;
}

}  // namespace runtime
