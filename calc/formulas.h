#pragma once
// The sphere's formulas on the widened radius, inline in the click, so that it
// makes no calls for them and widens the radius once.
#include "calc/constants.h"

namespace calc {

namespace detail {
// Whether the formulas' products may skip operator*'s checks of their
// operands and results: a finite non-zero double widens to a normal extended
// value (denormal doubles too) with |r| in [2^-1074, 2^1024), so 12.56 r^2 and
// 4.19 r^3 stay within [2^-3222, 2^3077), far inside extended's normal range
// [2^-16382, 2^16384).
inline bool ProductsStayNormal(Extended r) { return !r.IsZero() && !r.IsInfinite(); }
}  // namespace detail

// ((4/3 * 3.14 * r) * r) * r, each product rounded to extended.
[[gnu::always_inline]] inline Extended Volume(Extended r) {
  if (!detail::ProductsStayNormal(r)) [[unlikely]] return kVolumeFactor * r * r * r;  // zeros and infinities
  return Extended::MultiplyByPower<3>(kVolumeFactor, r);
}

// (12.56 * r) * r, each product rounded to extended.
[[gnu::always_inline]] inline Extended Surface(Extended r) {
  if (!detail::ProductsStayNormal(r)) [[unlikely]] return kSurfaceFactor * r * r;
  return Extended::MultiplyByPower<2>(kSurfaceFactor, r);
}

}  // namespace calc
