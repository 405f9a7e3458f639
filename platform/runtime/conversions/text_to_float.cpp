#include "platform/runtime/conversions/text_to_float.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/runtime/conversions/decimal_scale.h"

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

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kZeros = 0x3030303030303030;  // '0' in every byte

// The number whose digit values (0 to 9) are the eight bytes of `v`, the
// first digit in the lowest byte: first pairs of digits, then pairs of pairs,
// then the two halves, each step a multiply-add across the lanes of the word.
inline std::uint64_t DigitValuesToNumber(std::uint64_t v) {
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;    // 10 * d0 + d1 in bytes 0, 2, 4, 6
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;  // 100 * pair0 + pair1 in lanes 0 and 2
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFF;     // 10^4 * quad0 + quad1
}

// 0x80 in each byte of `v` that is not a digit character, 0 in the others.
// Exact in every byte: (x & 0x7F) + 0x76 reaches 0x80 from x = 10 on and never carries out.
inline std::uint64_t NonDigitBytes(std::uint64_t v) {
  const std::uint64_t x = v ^ kZeros;  // '0' to '9' become 0 to 9
  return (((x & ~kHighBits) + kOnes * (0x80 - 10)) | x) & kHighBits;
}

// Whether the eight bytes of `v` are all digits: each byte's high nibble is 3,
// and still 3 after adding 6 (which carries from '0' + 10 on).
inline bool AllDigits(std::uint64_t v) {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  return (v & kHighNibbles) == kZeros && ((v + 0x0606060606060606) & kHighNibbles) == kZeros;
}

// 10^n for n = 0 to 8.
constexpr std::uint64_t kSmallPowersOfTen[9] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000,
                                                100'000'000};

// Reads the digits from p on into `sum` (modulo 2^64: the caller counts them)
// and returns where they end: eight at a time while eight bytes are digits,
// and with `kLastAtOnce`, while eight bytes remain, the last fewer than eight
// at once too (worth it for a long run, not for the one digit of "1.5e300").
template <bool kLastAtOnce>
[[gnu::always_inline]] inline const char* ReadDigits(const char* p, const char* end, std::uint64_t& sum) {
  for (; end - p >= 8; p += 8) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    if (!AllDigits(v)) {
      if constexpr (!kLastAtOnce) break;
      const int digits = std::countr_zero(NonDigitBytes(v)) / 8;  // 0 to 7
      // The digit values with the last in byte 7: the bytes from the first non-digit on go out.
      const std::uint64_t values = (v - kZeros) << (8 * (8 - digits) - 1) << 1;  // all out for none
      sum = sum * kSmallPowersOfTen[digits] + DigitValuesToNumber(values);
      return p + digits;
    }
    sum = sum * 100'000'000 + DigitValuesToNumber(v - kZeros);
  }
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

// A text of one to eight bytes in one word, the first in the lowest byte and
// zeros beyond the text: two overlapping loads, nothing read past the end.
inline std::uint64_t LoadShortText(const char* p, std::size_t n) {
  if (n >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, p, sizeof first);
    std::memcpy(&last, p + n - 4, sizeof last);
    if constexpr (std::endian::native == std::endian::big) {
      first = __builtin_bswap32(first);
      last = __builtin_bswap32(last);
    }
    return first | std::uint64_t{last} << (8 * (n - 4));  // the bytes both hold are the same
  }
  const auto byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
  return byte(0) | byte(n / 2) | byte(n - 1);
}

// The byte of `v` at index i, 0 to 7.
inline unsigned ByteAt(std::uint64_t v, int i) { return static_cast<unsigned>(v >> (8 * i)) & 0xFF; }

// Any text, by the grammar step by step. Out of line, so that the short
// texts' path saves no registers for it.
[[gnu::noinline]] Extended ReadAnyDecimal(std::string_view text, char decimalSeparator) {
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
  p = ReadDigits<false>(p, end, sum);
  std::int64_t digitCount = p - mantissa;
  std::int64_t fractionDigits = 0;
  bool mantissaSeen = digitCount != 0;
  if (p != end && *p == decimalSeparator) {
    mantissaSeen = true;
    const char* const fraction = ++p;
    p = ReadDigits<true>(p, end, sum);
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

// sum * 10^-fractionDigits for the digits of a short text: fractionDigits 0
// to 7, sum below 10^7. A quotient by 5^fractionDigits without remainder
// ("12" and "2.5" alike: 5^0 divides every sum) is exact, any other goes to
// the decision of typed fractions.
[[gnu::always_inline]] inline Extended ScaleShortSum(std::uint64_t sum, int fractionDigits) {
  if (sum == 0) return Extended::Zero();
  const detail::FivePowerInverse& inverse = detail::kFivePowerInverses[static_cast<std::size_t>(fractionDigits)];
  const std::uint64_t quotient = sum * inverse.inverse;
  if (quotient > inverse.limit) return detail::ScaleByInexactFraction(sum, -fractionDigits);
  const int shift = __builtin_clzll(quotient);
  // quotient << shift is the significand; its top bit stands for 2^(63 - shift - fractionDigits).
  return Extended::FromParts(false, static_cast<std::uint16_t>(16383 + 63 - shift - fractionDigits),
                             quotient << shift);
}

// The rest of a short text from after its 'E' to `end`, read as the general
// reading reads an exponent and what follows it, then sum * 10^(exponent -
// fractionDigits). Apart, so that the short texts without one save no registers.
[[gnu::noinline]] Extended ReadShortExponent(const char* p, const char* end, std::uint64_t sum, int fractionDigits) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  int exponent = 0;
  for (; p != end && IsDigit(*p) && exponent < kExponentReadLimit; ++p) exponent = exponent * 10 + (*p - '0');
  while (p != end && *p == ' ') ++p;
  if (p != end) return Extended::NotANumber();
  const Extended magnitude = ScaleIntegerByPowerOfTen(sum, (negative ? -exponent : exponent) - fractionDigits);
  return magnitude.IsInfinite() ? Extended::NotANumber() : magnitude;
}

}  // namespace

// A short text, a radius as typed, is read from one word: one to eight bytes
// of digits with at most one separator among them, then optionally 'E'/'e',
// then the exponent's sign, digits and blanks; no blanks or sign in front. Any
// other (blanks or a sign in front, nothing before the exponent, eight
// digits, junk) goes to the general reading, which gives the same value.
Extended detail::ReadDecimal(std::string_view text, char decimalSeparator) {
  if (text.size() - 1 >= 8) return ReadAnyDecimal(text, decimalSeparator);  // none, or more than eight bytes
  const std::uint64_t v = LoadShortText(text.data(), text.size());
  const std::uint64_t nonDigits = NonDigitBytes(v);  // the zeros beyond the text count as non-digits
  if (nonDigits == 0) return ReadAnyDecimal(text, decimalSeparator);  // eight digits: read eight at once there
  const int length = static_cast<int>(text.size());
  const int first = std::countr_zero(nonDigits) / 8;  // 0 to 7
  // Where the digits end: at the first non-digit, or after a separator there at the next (8 if none).
  const int end = first < length && ByteAt(v, first) == static_cast<unsigned char>(decimalSeparator)
                      ? std::countr_zero(nonDigits & (nonDigits - 1)) / 8
                      : first;
  const int separators = static_cast<int>(end != first);  // 0 or 1
  const int digits = end - separators;                    // 0 to 7
  if (digits == 0) return ReadAnyDecimal(text, decimalSeparator);
  const bool exponentFollows = end != length;
  if (exponentFollows && (ByteAt(v, end) | 0x20) != 'e') return ReadAnyDecimal(text, decimalSeparator);
  // Without the separator (the bytes from it on one down), the digit values
  // with the last in byte 7 and leading zeros below the first.
  const std::uint64_t below = ((nonDigits & (0 - nonDigits)) >> 7) - 1;  // the bytes below the first non-digit
  const std::uint64_t squeezed = (v & below) | ((v >> 8) & ~below);
  const std::uint64_t values = (squeezed - kZeros) << (8 * (8 - digits));  // borrows above the digits go out
  const std::uint64_t sum = DigitValuesToNumber(values);
  const int fractionDigits = digits - first;
  if (!exponentFollows) return ScaleShortSum(sum, fractionDigits);
  return ReadShortExponent(text.data() + end + 1, text.data() + length, sum, fractionDigits);
}

}  // namespace runtime
