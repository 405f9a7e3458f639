#include "text_to_float.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal_scale.h"

namespace runtime {
namespace {

constexpr int kExponentReadLimit = 500;  // exponent digits are taken while below this
// 10^19 - 1 is the largest run of digits that sums exactly in 64 bits (< 2^64 = 1.8e19).
constexpr std::uint64_t kExactSumLimit = 1'000'000'000'000'000'000ULL;
constexpr std::size_t kMaxExactDigits = 19;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The running sum of the digits: exact in an integer while it fits, then in
// extended with the same rounding at every step.
class DigitSum {
 public:
  void Add(int digit) {
    // The common case first: one comparison while the sum is exact.
    if (exact_ < kExactSumLimit) {
      exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
      return;
    }
    AddBeyondExact(digit);
  }

  // The sum times 10^k, rounded once.
  Extended Scaled(std::int64_t k) const {
    return inExtended_ ? ScaleByPowerOfTen(sum_, k + uncounted_) : ScaleIntegerByPowerOfTen(exact_, k);
  }

 private:
  [[gnu::noinline]] void AddBeyondExact(int digit) {
    if (overflowed_) {
      ++uncounted_;
      return;
    }
    if (!inExtended_) {
      sum_ = Extended::FromInteger(exact_);
      inExtended_ = true;
      exact_ = kInExtended;
    }
    // Two roundings, as the processor does them: the product, then the sum.
    const Extended next = sum_ * Extended::FromInteger(10) + Extended::FromInteger(static_cast<std::uint64_t>(digit));
    if (next.IsInfinite()) {
      overflowed_ = true;
      ++uncounted_;
      return;
    }
    sum_ = next;
  }

  // Above any exact sum: once the sum is in extended, Add always goes on to AddBeyondExact.
  static constexpr std::uint64_t kInExtended = ~std::uint64_t{0};
  std::uint64_t exact_ = 0;
  Extended sum_ = 0;
  bool inExtended_ = false;
  bool overflowed_ = false;
  std::int64_t uncounted_ = 0;  // digits left out once the sum would overflow: factors of ten
};

// The eight digits at `p` as a number: first pairs of digits, then pairs of
// pairs, then the two halves, each step a multiply-add across the lanes of
// one 64-bit word (little-endian: the first digit in the lowest byte).
inline std::uint64_t EightDigits(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  v -= 0x3030303030303030;                             // '0' from every byte
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;        // 10 * d0 + d1 in bytes 0, 2, 4, 6
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;      // 100 * pair0 + pair1 in lanes 0 and 2
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFF;         // 10^4 * quad0 + quad1
}

// Whether the eight bytes at `p` are all digits: each byte's high nibble is 3,
// and still 3 after adding 6 (which carries from '0' + 10 on).
inline bool AllDigits(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kThrees = 0x3030303030303030;
  return (v & kHighNibbles) == kThrees && ((v + 0x0606060606060606) & kHighNibbles) == kThrees;
}

// Reads the digits from p on into `sum` (modulo 2^64: the caller counts them)
// and returns where they end.
[[gnu::always_inline]] inline const char* ReadDigits(const char* p, const char* end, std::uint64_t& sum) {
  for (; end - p >= 8 && AllDigits(p); p += 8) sum = sum * 100'000'000 + EightDigits(p);
  for (; p != end && IsDigit(*p); ++p) sum = sum * 10 + static_cast<std::uint64_t>(*p - '0');
  return p;
}

// More than 19 digits, from `mantissa` on (digits, at most one separator,
// then whatever follows), summed again with the rounding at every step, times
// 10^scale. Out of line and apart: the common path keeps fewer registers.
[[gnu::noinline, gnu::cold]] Extended ScaledLongDigits(std::string_view mantissa, char decimalSeparator,
                                                      std::int64_t scale) {
  DigitSum digits;
  bool separatorSeen = false;  // a second one belongs to what follows (a locale's odd separator such as 'e')
  for (const char c : mantissa) {
    if (IsDigit(c)) {
      digits.Add(c - '0');
    } else if (c == decimalSeparator && !separatorSeen) {
      separatorSeen = true;
    } else {
      break;
    }
  }
  return digits.Scaled(scale);
}

}  // namespace

Extended detail::ReadDecimal(std::string_view text, char decimalSeparator) {
  constexpr Extended kNothing = Extended::NotANumber();
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;

  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // Digits are summed as they are read; at most 19 of them (10^19 - 1 < 2^64)
  // make the exact sum itself, more go through DigitSum again.
  const char* const mantissa = p;
  std::uint64_t sum = 0;
  p = ReadDigits(p, end, sum);
  std::int64_t digitCount = p - mantissa;
  std::int64_t fractionDigits = 0;
  bool mantissaSeen = digitCount != 0;
  if (p != end && *p == decimalSeparator) {
    mantissaSeen = true;
    const char* const fraction = ++p;
    p = ReadDigits(p, end, sum);
    fractionDigits = p - fraction;
    digitCount += fractionDigits;
  }
  if (!mantissaSeen) return kNothing;

  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    for (; p != end && IsDigit(*p) && exponent < kExponentReadLimit; ++p) exponent = exponent * 10 + (*p - '0');
    if (negativeExponent) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) return kNothing;

  const std::int64_t scale = exponent - fractionDigits;
  const Extended magnitude =
      static_cast<std::size_t>(digitCount) <= kMaxExactDigits
          ? ScaleIntegerByPowerOfTen(sum, scale)
          : ScaledLongDigits({mantissa, static_cast<std::size_t>(end - mantissa)}, decimalSeparator, scale);
  if (magnitude.IsInfinite()) return kNothing;
  return negative ? -magnitude : magnitude;
}

}  // namespace runtime
