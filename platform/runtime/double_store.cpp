#include "double_store.h"

#include "exceptions.h"

namespace runtime {

double StoreDouble(Extended value) {
  const auto stored = value.ToDouble();
  // Only a finite value can overflow; infinities never reach here.
  if (stored.overflow) throw EOverflow();
  return stored.value;
}

}  // namespace runtime
