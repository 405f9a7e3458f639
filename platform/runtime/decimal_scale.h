#pragma once
// Multiplying an extended value by a power of ten with one rounding.
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "extended.h"

namespace runtime {

// 10^0 .. 10^27 are exact in extended: 10^27 = 2^27 * 5^27 and 5^27 < 2^64.
inline constexpr int kMaxExactPowerOfTen = 27;

// A finite nonzero value as significand * 2^exponent, the significand's top
// bit set: the integers the conversions compute on.
struct BinaryNumber {
  std::uint64_t significand;
  std::int64_t exponent;
};

// The magnitude of a finite nonzero extended value, denormals normalised.
template <class E>
constexpr BinaryNumber BinaryOf(E x) {
  const int shift = std::countl_zero(x.Significand());
  return {x.Significand() << shift, x.LeastBitExponent() - shift};
}

// w * 10^k rounded to a 64-bit significand, ties to even, decided from the
// 128-bit truncated power of five 5^k: the two 64x64 products w * 5^k carry 63
// guard bits beyond the rounding bit, and only a product within a few units
// of the last guard bit below a tie is left undecided (never for
// 0 <= k <= 55, where the power is exact, nor when w * 10^k is exact in 64
// bits). Undecided outside the table's range, k in [-4960, 4970]. The
// exponent range is not checked.
// Ex: DecideScaledSignificand(25, -1) == {{0xA000000000000000, -62}, true} (2.5).
struct ScaledSignificand {
  BinaryNumber value;
  bool decided;
};
ScaledSignificand DecideScaledSignificand(std::uint64_t w, std::int64_t k);

// x * 10^k rounded once to the nearest extended value (ties to even), for a
// finite x >= 0. Gradual underflow gives denormals or 0; a result beyond the
// extended range gives +infinity. Decided as above where it can be, else exactly.
// Ex: ScaleByPowerOfTen(5, -1) == 0.5; ScaleByPowerOfTen(1, 5000) == +inf.
Extended ScaleByPowerOfTen(Extended x, std::int64_t k);
// The same for an integer x.
inline Extended ScaleIntegerByPowerOfTen(std::uint64_t x, std::int64_t k);
// The same with exact big-integer arithmetic only, for any k: the reference.
Extended ScaleByPowerOfTenSlowly(Extended x, std::int64_t k);

// The integer nearest (ties to even) to ScaleByPowerOfTen(x, k), for results
// below 2^63: the rounding to 64 bits is decided as above, the one to an
// integer is then exact.
// Ex: ScaledToInteger(4.1866666666666666669, 17) == 418666666666666667.
std::uint64_t ScaledToInteger(BinaryNumber x, std::int64_t k);
std::int64_t ScaledToInteger(Extended x, std::int64_t k);

// Whether x >= 10^j, for -4960 <= j <= 4970.
bool AtLeastPowerOfTen(BinaryNumber x, std::int64_t j);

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

// The integer nearest to x, ties to even. |x| must be below 2^63.
inline std::int64_t RoundToInteger(Extended x) { return x.RoundToInteger(); }

}  // namespace runtime
