#include "double_store.h"

#include <cmath>

#include "exceptions.h"

namespace runtime {

std::optional<double> TryStoreDouble(Extended value) {
  const double stored = static_cast<double>(value);
  // Only a finite value can overflow; infinities and NaNs never reach here.
  if (std::isinf(stored) && std::isfinite(value)) return std::nullopt;
  return stored;
}

double StoreDouble(Extended value) {
  const std::optional<double> stored = TryStoreDouble(value);
  if (!stored) throw EOverflow();
  return *stored;
}

}  // namespace runtime
