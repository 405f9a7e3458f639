/*
 * Turns a store that overflowed into an EOverflow exception and never returns.
 */
#include "double_store.h"

#include "exceptions.h"

namespace runtime {

void ThrowStoreOverflow() { throw EOverflow(); }

}  // namespace runtime
