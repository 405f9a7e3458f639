#pragma once
// The 80-bit extended type that every intermediate value is computed in: the
// software type on every processor. A build with SPHERE_X87_ARITHMETIC puts
// the x87's own arithmetic behind the same interface instead (x86 only), to
// check the software type against the hardware.
#include <string>

#if SPHERE_X87_ARITHMETIC
#include "x87_extended.h"
#else
#include "soft_extended.h"
#endif

namespace runtime {

#if SPHERE_X87_ARITHMETIC
using Extended = X87Extended;
#else
using Extended = SoftExtended;
#endif

// Exact conversions between the two forms of the same value.
template <class E>
SoftExtended ToSoftExtended(E x) {
  return SoftExtended::FromParts(x.IsNegative(), x.BiasedExponent(), x.Significand());
}

// The program's texts: single-byte strings in the Windows-1250 character set.
using Cp1250String = std::string;

}  // namespace runtime
