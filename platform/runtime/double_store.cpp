#include "double_store.h"

#include <cmath>

#include "exceptions.h"

namespace runtime {

double StoreDouble(Extended value) {
  const double stored = static_cast<double>(value);
  // Only a finite value can overflow; infinities and NaNs never reach here.
  if (std::isinf(stored) && std::isfinite(value)) throw EOverflow();
  return stored;
}

}  // namespace runtime
