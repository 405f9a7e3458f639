#pragma once
// The 128-bit truncated powers of five for every scale of the extended range
// and the decision made with them, inline for the conversions' own paths:
// the scaling (decimal_scale.cpp) and the printing's leading digits
// (leading_digits.h).
#include <bit>
#include <cstdint>

#include "platform/runtime/arithmetic/wide_integer.h"
#include "platform/runtime/conversions/binary_number.h"

namespace runtime::detail {

// 5^q ~ (high * 2^64 + low) * 2^E(q), see make_power_of_five_table.py.
struct TruncatedPowerOfFive {
  std::uint64_t high;
  std::uint64_t low;
};
#include "platform/runtime/conversions/power_of_five_table.inc"

// floor(q * log2(5)), exact over the table's range.
constexpr std::int64_t FloorLog2OfPowerOfFive(std::int64_t q) { return (q * kLog2Of5Times2To32) >> 32; }

// What a caller knows of its inputs, so that Decide can leave out checks.
enum class Inputs {
  kAny,
  // w != 0 and -27 <= k < 0 (a typed fraction): the product is never exact,
  // and no tie can occur, since w / 5^-k < 2^64 has no 65th bit.
  kFraction,
  // w has its top bit set and k lies within the table (the printing's scales):
  // no test for zero or the range, no shift to normalise.
  kNormalised,
};

// w * 10^k rounded to a 64-bit significand, ties to even, decided from the
// 128-bit truncated power of five 5^k: the two 64x64 products w * 5^k carry 63
// guard bits beyond the rounding bit, and only a product within a few units
// of the last guard bit below a tie is left undecided (never for
// 0 <= k <= 55, where the power is exact, nor when w * 10^k is exact in 64
// bits). Undecided outside the table's range, k in [kLeastPowerOfFive,
// kGreatestPowerOfFive]. The exponent range is not checked.
// Ex: Decide(25, -1) == {{0xA000000000000000, -62}, true} (2.5).
struct ScaledSignificand {
  BinaryNumber value;
  bool decided;
};
template <Inputs kInputs = Inputs::kAny>
[[gnu::always_inline]] inline ScaledSignificand Decide(std::uint64_t w, std::int64_t k) {
  constexpr ScaledSignificand kUndecided{{0, 0}, false};
  if constexpr (kInputs == Inputs::kAny) {
    if (w == 0 || k < kLeastPowerOfFive || k > kGreatestPowerOfFive) return kUndecided;
  }
  // w != 0 for a fraction: no test for a zero count.
  const int shift = kInputs == Inputs::kNormalised ? 0
                    : kInputs == Inputs::kFraction ? __builtin_clzll(w)
                                                   : std::countl_zero(w);
  w <<= shift;
  const TruncatedPowerOfFive& power = kPowersOfFive[k - kLeastPowerOfFive];
  // product = w * (high * 2^64 + low), in [2^190, 2^192): w * 5^k = product * 2^E(k), less than w too low.
  const U128 high = Multiply(w, power.high);
  const U128 low = Multiply(w, power.low);
  const U128 upper = Add(high, {0, low.hi});  // product >> 64
  const std::uint64_t below = low.lo;
  const std::uint64_t top = upper.hi >> 63;
  const std::uint64_t normalise = top ^ 1;
  // w * 10^k = w * 5^k * 2^k, and the product lost its last 128 - 1 + top bits.
  const std::int64_t exponent = FloorLog2OfPowerOfFive(k) - 127 + k - shift + 127 + static_cast<std::int64_t>(top);
  constexpr std::uint64_t kHalf = 1ULL << 63;
  if constexpr (kInputs == Inputs::kFraction) {
    // Normalised by adding the product to itself when its top bit is clear,
    // without the bit that would come up from `below`. The true rest then lies
    // in [rest, rest + 4) units of its last bit (see below: one more for that
    // bit), and no tie can occur: only a rest within three units below the
    // half or on it leaves the rounding open.
    const std::uint64_t doubling = 0 - normalise;
    const U128 normalised = Add(upper, {upper.hi & doubling, upper.lo & doubling});
    const std::uint64_t rest = normalised.lo;
    if (rest - (kHalf - 3) <= 3) [[unlikely]] return kUndecided;
    // Above the half: up. Never to 2^64: w / 5^-k < 2^64 lies at least 5^k
    // from a power of two, farther than half a unit, so no carry into a new bit.
    return {{normalised.hi + (rest >> 63), exponent}, true};
  } else {
    // The 64 bits from the product's top bit, then the rounding bit and 63 guard
    // bits (`rest`), then what lies below them (`under`). Without branches on
    // the bits, which are as good as random.
    std::uint64_t significand = upper.hi << normalise | (upper.lo >> 63 & normalise);
    const std::uint64_t rest = upper.lo << normalise | (below >> 63 & normalise);
    const std::uint64_t under = below << normalise;
    // For 0 <= k <= 55, 5^k < 2^128 is exact in the table, and so is the
    // product, ties included. Otherwise the true rest lies in [rest, rest + 3)
    // units of its last bit: one for the bits under it, two for the truncated
    // power times w < 2^64 (with the product's top bit one place down). Only a
    // rest on the half or within two units below it then leaves the rounding
    // open. (No exact tie hides there: it would take w * 5^k of 65 significant bits.)
    const auto nearHalf = static_cast<std::uint64_t>(rest - (kHalf - 2) <= 2);
    const auto inexactProduct = static_cast<std::uint64_t>(static_cast<std::uint64_t>(k) > 55);
    if ((inexactProduct & nearHalf) != 0) [[unlikely]] return kUndecided;
    // Up above the half, and on the half itself unless exactly a tie with an
    // even significand: with bits under it or an odd significand, from the half on.
    const std::uint64_t fromHalf = static_cast<std::uint64_t>(under != 0) | (significand & 1);
    significand += static_cast<std::uint64_t>(rest > kHalf - fromHalf);
    // 0b111...1 + 1: one bit longer.
    const std::uint64_t carried = significand == 0;
    significand |= carried << 63;
    return {{significand, exponent + static_cast<std::int64_t>(carried)}, true};
  }
}

}  // namespace runtime::detail
