#pragma once
// The printing's first 18 significant digits, formed from the table of powers
// of five (power_of_five.h), inline in the printing; the exact scaling
// (decimal_scale.h) where the table leaves the rounding open.
#include <cstdint>

#include "platform/runtime/conversions/binary_number.h"
#include "platform/runtime/conversions/decimal_scale.h"
#include "platform/runtime/conversions/power_of_five.h"

namespace runtime::detail {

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
