#pragma once
// Multiplying an extended value by a power of ten with one rounding.
#include <array>
#include <cstdint>
#include <utility>

#include "extended.h"

namespace runtime {

// 10^0 .. 10^27 are exact in extended: 10^27 = 2^27 * 5^27 and 5^27 < 2^64.
inline constexpr int kMaxExactPowerOfTen = 27;

// x * 10^k rounded once to the nearest extended value (ties to even), for a
// finite x >= 0. Gradual underflow gives denormals or 0; a result beyond the
// extended range gives +infinity.
// Ex: ScaleByPowerOfTen(5, -1) == 0.5; ScaleByPowerOfTen(1, 5000) == +inf.
inline Extended ScaleByPowerOfTen(Extended x, std::int64_t k);
// The same with exact big-integer arithmetic, for any k.
Extended ScaleByPowerOfTenSlowly(Extended x, std::int64_t k);

// The integer nearest (ties to even) to ScaleByPowerOfTen(x, k), for results below 2^63.
// Ex: ScaledToInteger(4.1866666666666666669, 17) == 418666666666666667.
std::int64_t ScaledToIntegerSlowly(Extended x, std::int64_t k);

namespace detail {
constexpr Extended MakePowerOfTen(int k) {
  return k == 0 ? Extended::FromInteger(1) : Extended::FromInteger(10) * MakePowerOfTen(k - 1);
}
template <std::size_t... K>
constexpr std::array<Extended, sizeof...(K)> MakePowersOfTen(std::index_sequence<K...>) {
  return {MakePowerOfTen(static_cast<int>(K))...};
}
inline constexpr auto kPowersOfTen = MakePowersOfTen(std::make_index_sequence<kMaxExactPowerOfTen + 1>());
}  // namespace detail

// 10^k for 0 <= k <= kMaxExactPowerOfTen, exactly.
inline Extended ExactPowerOfTen(int k) { return detail::kPowersOfTen[static_cast<std::size_t>(k)]; }

// The integer nearest to x, ties to even. |x| must be below 2^63.
inline std::int64_t RoundToInteger(Extended x) { return x.RoundToInteger(); }

inline Extended ScaleByPowerOfTen(Extended x, std::int64_t k) {
  // One multiply or divide by an exact power is already correctly rounded.
  if (k >= 0 && k <= kMaxExactPowerOfTen) return x * ExactPowerOfTen(static_cast<int>(k));
  if (k < 0 && k >= -kMaxExactPowerOfTen) return x / ExactPowerOfTen(static_cast<int>(-k));
  return ScaleByPowerOfTenSlowly(x, k);
}

// The integer nearest to x * 10^k rounded once; one exact power needs just one
// rounding multiply or divide.
inline std::int64_t ScaledToInteger(Extended x, std::int64_t k) {
  if (k >= 0 && k <= kMaxExactPowerOfTen) return RoundToInteger(x * ExactPowerOfTen(static_cast<int>(k)));
  if (k < 0 && k >= -kMaxExactPowerOfTen) return RoundToInteger(x / ExactPowerOfTen(static_cast<int>(-k)));
  return ScaledToIntegerSlowly(x, k);
}

}  // namespace runtime
