#include "float_to_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "decimal_scale.h"

namespace runtime {
namespace {

constexpr int kFormedDigits = 18;
constexpr int kSignificantDigits = 15;
constexpr std::int64_t kTenTo8 = 100'000'000;
constexpr std::int64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::int64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::int64_t kTenTo18 = 1'000'000'000'000'000'000;
// log10(2) ~ 646456993 / 2^31; the estimate below is refined against real powers anyway.
constexpr std::int64_t kLog10Of2Times2To31 = 646456993;

// The rounded decimal form of a positive value: digits d1 d2 ... (no trailing
// zeros) meaning d1.d2d3... * 10^exponent.
struct Decimal {
  char buffer[16];  // 15 digits from buffer[1]; buffer[0] is a spare leading zero
  const char* digits;
  int count;
  int exponent;
};

// The fields of an x87 extended value: 64-bit significand with explicit
// integer bit, then sign and 15-bit biased exponent.
struct ExtendedFields {
  bool negative;
  int biasedExponent;
  std::uint64_t significand;
};

ExtendedFields Fields(Extended value) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &value, sizeof value);
  ExtendedFields f;
  std::memcpy(&f.significand, bytes, sizeof f.significand);
  f.negative = (bytes[9] & 0x80) != 0;
  f.biasedExponent = (bytes[9] & 0x7F) << 8 | bytes[8];
  return f;
}

constexpr int kExponentBias = 16383;
constexpr int kInfinityExponent = 0x7FFF;

// The first 18 significant digits of `value` as an integer in [10^17, 10^18),
// and the decimal exponent of the first: value ~ digits * 10^(exponent - 17).
std::int64_t FormEighteenDigits(Extended value, int binaryExponent, int& exponent) {
  exponent = static_cast<int>((binaryExponent * kLog10Of2Times2To31) >> 31);
  // The estimate is the exponent or one below it; an exact power tells which, where there is one.
  if (exponent + 1 >= 0 && exponent + 1 <= kMaxExactPowerOfTen && value >= ExactPowerOfTen(exponent + 1)) ++exponent;
  for (;;) {
    const std::int64_t digits = ScaledToInteger(value, kFormedDigits - 1 - exponent);
    if (digits >= kTenTo18) {
      ++exponent;
    } else if (digits < kTenTo17) {
      --exponent;
    } else {
      return digits;
    }
  }
}

// Writes `n` (below 10^8) as exactly eight digits.
void WriteEightDigits(char* out, std::uint32_t n) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (int i = 6; i >= 0; i -= 2, n /= 100) std::memcpy(out + i, kPairs + 2 * (n % 100), 2);
}

// Rounds 18 digits to 15 on the 16th alone (halves up), then drops trailing zeros.
Decimal RoundToSignificant(Extended value, int binaryExponent) {
  Decimal d;  // filled below
  const std::int64_t eighteen = FormEighteenDigits(value, binaryExponent, d.exponent);
  std::int64_t fifteen = eighteen / 1000;
  if ((eighteen / 100) % 10 >= 5) ++fifteen;
  if (fifteen == kTenTo15) {  // 999...9 rounded up to 1000...0
    fifteen /= 10;
    ++d.exponent;
  }
  WriteEightDigits(d.buffer, static_cast<std::uint32_t>(fifteen / kTenTo8));
  WriteEightDigits(d.buffer + 8, static_cast<std::uint32_t>(fifteen % kTenTo8));
  d.digits = d.buffer + 1;
  d.count = kSignificantDigits;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

// Fixed notation: "123,45", "0,000123"; at most 15 integer digits, 4 leading zeros.
char* WriteFixed(char* out, const Decimal& d, char separator) {
  if (d.exponent < 0) {
    *out++ = '0';
    *out++ = separator;
    for (int i = 0; i < -d.exponent - 1; ++i) *out++ = '0';
    std::memcpy(out, d.digits, static_cast<std::size_t>(d.count));
    return out + d.count;
  }
  const int integerDigits = d.exponent + 1;
  for (int i = 0; i < integerDigits; ++i) *out++ = i < d.count ? d.digits[i] : '0';
  if (d.count > integerDigits) {
    *out++ = separator;
    std::memcpy(out, d.digits + integerDigits, static_cast<std::size_t>(d.count - integerDigits));
    out += d.count - integerDigits;
  }
  return out;
}

// Scientific notation: "1,256E-5", "4E15", exponent without '+' or leading zeros.
char* WriteScientific(char* out, const Decimal& d, char separator) {
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = separator;
    std::memcpy(out, d.digits + 1, static_cast<std::size_t>(d.count - 1));
    out += d.count - 1;
  }
  *out++ = 'E';
  int e = d.exponent;
  if (e < 0) {
    *out++ = '-';
    e = -e;
  }
  char reversed[8];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + e % 10);
    e /= 10;
  } while (e > 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

}  // namespace

Cp1250String FloatToText(Extended value, char decimalSeparator) {
  char buffer[kFloatTextCapacity];
  return Cp1250String(buffer, WriteFloatText(value, decimalSeparator, buffer));
}

char* WriteFloatText(Extended value, char decimalSeparator, char* out) {
  // Classified from the bits: cheaper than the processor's own examination.
  const ExtendedFields f = Fields(value);
  if (f.biasedExponent == kInfinityExponent) {
    if ((f.significand << 1) != 0) return std::copy_n("NAN", 3, out);
    return f.negative ? std::copy_n("-INF", 4, out) : std::copy_n("INF", 3, out);
  }
  if (f.significand == 0) {
    *out = '0';
    return out + 1;
  }
  if (f.negative) *out++ = '-';
  const Extended magnitude = f.negative ? -value : value;
  const int binaryExponent = f.biasedExponent != 0 ? f.biasedExponent - kExponentBias : std::ilogb(magnitude);

  const Decimal d = RoundToSignificant(magnitude, binaryExponent);
  // Fixed from 0.0001 (exponent -4) up to below 10^15 (exponent 14).
  if (d.exponent >= -4 && d.exponent < kSignificantDigits) {
    out = WriteFixed(out, d, decimalSeparator);
  } else {
    out = WriteScientific(out, d, decimalSeparator);
  }
  return out;
}

}  // namespace runtime
