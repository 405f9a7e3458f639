#pragma once
// The 80-bit extended type that every intermediate value is computed in: the
// software type on every processor. A build with SPHERE_X87_ARITHMETIC puts
// the x87's own arithmetic behind the same interface instead (x86 only), to
// check the software type against the hardware.
#if SPHERE_X87_ARITHMETIC
#include "platform/runtime/arithmetic/x87_extended.h"
#else
#include "platform/runtime/arithmetic/soft_extended.h"
#endif

namespace runtime {

#if SPHERE_X87_ARITHMETIC
using Extended = X87Extended;
#else
using Extended = SoftExtended;
#endif

}  // namespace runtime
