#pragma once
// Whether a value reaches a power of ten, exactly, from the table of powers of
// five: an oracle for the printing's guess at the decimal exponent, and the
// benchmark's count of the printing's exact paths.
#include <cstdint>

#include "platform/runtime/conversions/binary_number.h"
#include "platform/runtime/conversions/decimal_scale.h"
#include "platform/runtime/conversions/power_of_five.h"

namespace testing_support {

// Whether x >= 10^j, for kLeastPowerOfFive <= j <= kGreatestPowerOfFive.
inline bool AtLeastPowerOfTen(runtime::BinaryNumber x, std::int64_t j) {
  using namespace runtime::detail;
  // 10^j = c * 2^(floor(log2 10^j) - 63) with c = 5^j / 2^(E(j) + 64) in (2^63, 2^64): c is
  // `high` exactly for 0 <= j <= 27 and lies strictly between `high` and `high` + 1 otherwise.
  const TruncatedPowerOfFive& power = kPowersOfFive[j - kLeastPowerOfFive];
  const std::int64_t powerExponent = FloorLog2OfPowerOfFive(j) + j;
  const std::uint64_t ceiling = power.high + ((j < 0 || j > runtime::kMaxExactPowerOfTen) ? 1 : 0);
  const std::int64_t exponent = x.exponent + 63;
  return exponent > powerExponent || (exponent == powerExponent && x.significand >= ceiling);
}

}  // namespace testing_support
