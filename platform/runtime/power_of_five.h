#pragma once
// The 128-bit truncated powers of five for every scale of the extended range
// and the decisions made with them, inline for the conversions' own paths:
// the scaling (decimal_scale.cpp) and the printing's leading digits.
#include <bit>
#include <cstdint>

#include "decimal_scale.h"
#include "wide_integer.h"

namespace runtime::detail {

// 5^q ~ (high * 2^64 + low) * 2^E(q), see make_power_of_five_table.py.
struct TruncatedPowerOfFive {
  std::uint64_t high;
  std::uint64_t low;
};
#include "power_of_five_table.inc"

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

// The body of DecideScaledSignificand, inlined into the conversions' own paths.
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

// x * 10^k rounded to 64 bits and then to an integer, as ScaledToInteger,
// for the printing's leading digits: x normalised, k within the table and the
// result in [10^17, 10^19]. That result is the 64 bits times 2^-7 to 2^0
// (10^17 > 2^56, 10^19 < 2^64), so the rounding to an integer is one shift.
[[gnu::always_inline]] inline std::uint64_t ScaledToLeadingDigits(BinaryNumber x, std::int64_t k) {
  const ScaledSignificand scaled = Decide<Inputs::kNormalised>(x.significand, k);
  if (!scaled.decided) [[unlikely]] return ScaledToInteger(x, k);  // the exact path
  const int shift = static_cast<int>(-(scaled.value.exponent + x.exponent));  // 0 to 7
  const std::uint64_t integer = scaled.value.significand >> shift;
  const std::uint64_t rest = scaled.value.significand << 1 << (63 - shift);  // nothing when shift is 0
  return integer + RoundsUp(integer, rest);
}

// floor(log10 x) or one less, for x of the extended range: log2 x from below
// as e + f for x = (1 + f) * 2^e (log2(1 + f) >= f, short by at most 0.087),
// in 16.16 fixed point, times log10(2) from below, less 2^-17 for the
// constant's own error (under 2.1e-6 over the range, in either direction):
// short of log10 x by less than 0.03, never above it.
inline std::int64_t DecimalExponentEstimate(BinaryNumber x) {
  // floor(log10(2) * 2^32) = 1292913986 (0.49 short of it).
  constexpr std::int64_t kLog10Of2Times2To32 = 1292913986;
  const std::int64_t log2Times2To16 =
      (x.exponent + 63) * 65536 + static_cast<std::int64_t>(x.significand << 1 >> 48);  // |..| < 2^31
  return (log2Times2To16 * kLog10Of2Times2To32 - (std::int64_t{1} << 31)) >> 48;  // below 2^62: no overflow
}

// The first 18 significant digits of x, a finite non-zero extended value's
// magnitude (BinaryOf), as an integer in [10^17, 10^18), each rounding as
// ScaledToInteger rounds, and the decimal exponent of the first:
// x ~ digits * 10^(exponent - 17). Inline, for the printing.
// Ex: FormEighteenDigits(BinaryOf(1256)) == {125600000000000000, 3}.
struct LeadingDigits {
  std::uint64_t digits;
  int exponent;
};
[[gnu::always_inline]] inline LeadingDigits FormEighteenDigits(BinaryNumber x) {
  constexpr int kDigits = 18;
  constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;
  // The decimal exponent tried first, never above floor(log10 x) and at most
  // one below it; the digits then say whether it was one below, as they say
  // whether they rounded up to 10^18 (at most two steps further).
  // Every extended value's exponent lies within [-4952, 4932]: 17 - exponent within the table.
  std::int64_t exponent = DecimalExponentEstimate(x);
  std::uint64_t digits = ScaledToLeadingDigits(x, kDigits - 1 - exponent);
  while (digits >= kTenTo18) {  // one place further
    ++exponent;
    digits = ScaledToLeadingDigits(x, kDigits - 1 - exponent);
  }
  return {digits, static_cast<int>(exponent)};
}

}  // namespace runtime::detail
