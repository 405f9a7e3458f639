#pragma once
// Multiplying an extended value by a power of ten with one rounding.
#include <cstdint>

#include "extended.h"

namespace runtime {

// 10^0 .. 10^27 are exact in extended: 10^27 = 2^27 * 5^27 and 5^27 < 2^64.
inline constexpr int kMaxExactPowerOfTen = 27;

// x * 10^k rounded once to the nearest extended value (ties to even), for a
// finite x >= 0. Gradual underflow gives denormals or 0; a result beyond the
// extended range gives +infinity.
// Ex: ScaleByPowerOfTen(5, -1) == 0.5L; ScaleByPowerOfTen(1, 5000) == +inf.
Extended ScaleByPowerOfTen(Extended x, std::int64_t k);

}  // namespace runtime
