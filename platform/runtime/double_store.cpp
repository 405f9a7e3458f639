#include "double_store.h"

#include "exceptions.h"

namespace runtime {

std::optional<double> TryStoreDouble(Extended value) {
  const auto stored = value.ToDouble();
  // Only a finite value can overflow; infinities never reach here.
  if (stored.overflow) return std::nullopt;
  return stored.value;
}

double StoreDouble(Extended value) {
  const std::optional<double> stored = TryStoreDouble(value);
  if (!stored) throw EOverflow();
  return *stored;
}

}  // namespace runtime
