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
// Ex: ScaleByPowerOfTen(5, -1) == 0.5L; ScaleByPowerOfTen(1, 5000) == +inf.
inline Extended ScaleByPowerOfTen(Extended x, std::int64_t k);
// The same with exact big-integer arithmetic, for any k.
Extended ScaleByPowerOfTenSlowly(Extended x, std::int64_t k);

// The integer nearest (ties to even) to ScaleByPowerOfTen(x, k), for results
// below 2^60. Faster than rounding the scaled value: where the scale needs two
// exact powers, both roundings together move the product by at most 1/8 for
// results below 2^60, so only products within 1/4 of a half need the exact path.
// Ex: ScaledToInteger(4.1866666666666666669L, 17) == 418666666666666667.
std::int64_t ScaledToIntegerSlowly(Extended x, std::int64_t k);

namespace detail {
constexpr Extended MakePowerOfTen(int k) { return k == 0 ? 1 : 10 * MakePowerOfTen(k - 1); }
template <std::size_t... K>
constexpr std::array<Extended, sizeof...(K)> MakePowersOfTen(std::index_sequence<K...>) {
  return {MakePowerOfTen(static_cast<int>(K))...};
}
inline constexpr auto kPowersOfTen = MakePowersOfTen(std::make_index_sequence<kMaxExactPowerOfTen + 1>());
}  // namespace detail

// 10^k for 0 <= k <= kMaxExactPowerOfTen, exactly.
inline Extended ExactPowerOfTen(int k) { return detail::kPowersOfTen[static_cast<std::size_t>(k)]; }

// The integer nearest to x, ties to even: the processor's own rounding store,
// without a library call. |x| must be below 2^63.
inline std::int64_t RoundToInteger(Extended x) {
  std::int64_t n;
  asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
  return n;
}

inline Extended ScaleByPowerOfTen(Extended x, std::int64_t k) {
  // A single hardware multiply or divide by an exact power is already correctly rounded.
  if (k >= 0 && k <= kMaxExactPowerOfTen) return x * ExactPowerOfTen(static_cast<int>(k));
  if (k < 0 && k >= -kMaxExactPowerOfTen) return x / ExactPowerOfTen(static_cast<int>(-k));
  return ScaleByPowerOfTenSlowly(x, k);
}

// The integer nearest to x * 10^k rounded once, see ScaledToIntegerSlowly; one
// exact power needs just one rounding multiply or divide.
inline std::int64_t ScaledToInteger(Extended x, std::int64_t k) {
  if (k >= 0 && k <= kMaxExactPowerOfTen) return RoundToInteger(x * ExactPowerOfTen(static_cast<int>(k)));
  if (k < 0 && k >= -kMaxExactPowerOfTen) return RoundToInteger(x / ExactPowerOfTen(static_cast<int>(-k)));
  return ScaledToIntegerSlowly(x, k);
}

}  // namespace runtime
