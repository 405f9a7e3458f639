#pragma once
// Multiplying an extended value by a power of ten with one rounding.
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "platform/runtime/arithmetic/extended.h"
#include "platform/runtime/conversions/binary_number.h"

namespace runtime {

// 10^0 .. 10^27 are exact in extended: 10^27 = 2^27 * 5^27 and 5^27 < 2^64.
inline constexpr int kMaxExactPowerOfTen = 27;

// x * 10^k rounded once to the nearest extended value (ties to even), for a
// finite x >= 0. Gradual underflow gives denormals or 0; a result beyond the
// extended range gives +infinity. Decided from the table of powers of five
// (power_of_five.h) where it can be, else exactly.
// Ex: ScaleByPowerOfTen(5, -1) == 0.5; ScaleByPowerOfTen(1, 5000) == +inf.
Extended ScaleByPowerOfTen(Extended x, std::int64_t k);
// The same for an integer x.
inline Extended ScaleIntegerByPowerOfTen(std::uint64_t x, std::int64_t k);
// The same with exact big-integer arithmetic only, for any k: the reference.
Extended ScaleByPowerOfTenSlowly(Extended x, std::int64_t k);

// The integer nearest (ties to even) to ScaleByPowerOfTen(x, k), for results
// below 2^63: the rounding to 64 bits is decided as above, the one to an
// integer is then exact. The printing's way when the table leaves it open.
// Ex: ScaledToInteger(BinaryOf(4.1866666666666666669), 17) == 418666666666666667.
std::uint64_t ScaledToInteger(BinaryNumber x, std::int64_t k);

namespace detail {
constexpr Extended MakePowerOfTen(int k) {
  return k == 0 ? Extended::FromInteger(1) : Extended::FromInteger(10) * MakePowerOfTen(k - 1);
}
template <std::size_t... K>
constexpr std::array<Extended, sizeof...(K)> MakePowersOfTen(std::index_sequence<K...>) {
  return {MakePowerOfTen(static_cast<int>(K))...};
}
inline constexpr auto kPowersOfTen = MakePowersOfTen(std::make_index_sequence<kMaxExactPowerOfTen + 1>());

// 10^k and the largest x for which x * 10^k < 2^64, for 0 <= k <= 19.
struct ExactIntegerScale {
  std::uint64_t power;
  std::uint64_t limit;
};
constexpr std::array<ExactIntegerScale, 20> MakeExactIntegerScales() {
  std::array<ExactIntegerScale, 20> table{};
  std::uint64_t power = 1;
  for (auto& entry : table) {
    entry = {power, ~std::uint64_t{0} / power};
    power *= 10;  // wraps only after the last entry
  }
  return table;
}
inline constexpr auto kExactIntegerScales = MakeExactIntegerScales();

// 5^n and the inverse of 5^n modulo 2^64 for n <= 27: w is a multiple of 5^n
// exactly when w * inverse (mod 2^64) <= (2^64 - 1) / 5^n, and that product is then w / 5^n.
struct FivePowerInverse {
  std::uint64_t inverse;
  std::uint64_t limit;
};
constexpr std::array<FivePowerInverse, kMaxExactPowerOfTen + 1> MakeFivePowerInverses() {
  std::uint64_t inverseOfFive = 5;  // right to 3 bits: 5 * 5 = 25 = 1 mod 8
  for (int i = 0; i < 5; ++i) inverseOfFive *= 2 - 5 * inverseOfFive;  // Newton: bits double each time
  std::array<FivePowerInverse, kMaxExactPowerOfTen + 1> table{};
  std::uint64_t power = 1;
  std::uint64_t inverse = 1;
  for (auto& entry : table) {
    entry = {inverse, ~std::uint64_t{0} / power};
    power *= 5;
    inverse *= inverseOfFive;
  }
  return table;
}
inline constexpr auto kFivePowerInverses = MakeFivePowerInverses();
static_assert(kFivePowerInverses[3].inverse * 125 == 1);
Extended ScaleIntegerByPowerOfTenInGeneral(std::uint64_t x, std::int64_t k);
Extended ScaleByInexactFraction(std::uint64_t x, std::int64_t k);
}  // namespace detail

// An integer that stays below 2^64 once scaled ("12", "1e10") is exact in
// extended, and so is a quotient by a power of five that leaves no remainder:
// no rounding to decide, so no table and no fallback.
inline Extended ScaleIntegerByPowerOfTen(std::uint64_t x, std::int64_t k) {
  if (static_cast<std::uint64_t>(k) < detail::kExactIntegerScales.size() && x != 0) {
    const detail::ExactIntegerScale& scale = detail::kExactIntegerScales[static_cast<std::size_t>(k)];
    if (x <= scale.limit) {
      const std::uint64_t product = x * scale.power;
      const int shift = std::countl_zero(product);
      // product << shift is the significand; its top bit stands for 2^(63 - shift).
      return Extended::FromParts(false, static_cast<std::uint16_t>(16383 + 63 - shift), product << shift);
    }
  } else if (k < 0 && k >= -kMaxExactPowerOfTen && x != 0) {
    // "2.5", "0.75": x a multiple of 5^-k makes x * 10^k = (x / 5^-k) * 2^k exactly.
    const detail::FivePowerInverse& inverse = detail::kFivePowerInverses[static_cast<std::size_t>(-k)];
    const std::uint64_t quotient = x * inverse.inverse;
    if (quotient <= inverse.limit) {
      const int shift = std::countl_zero(quotient);
      return Extended::FromParts(false, static_cast<std::uint16_t>(16383 + 63 - shift + k), quotient << shift);
    }
    return detail::ScaleByInexactFraction(x, k);  // "0.001", "4.18666666666667"
  }
  return detail::ScaleIntegerByPowerOfTenInGeneral(x, k);
}

}  // namespace runtime
