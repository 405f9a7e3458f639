#include "float_to_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal_scale.h"
#include "wide_integer.h"

namespace runtime {
namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kTenTo8 = 100'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;

// The rounded decimal form of a positive value: digits d1 d2 ... d15 meaning
// d1.d2d3... * 10^exponent, of which the first `count` are significant (the
// rest are zeros). The digits are characters in one 16-byte word, d1 in the
// lowest byte, so that every layout is a few shifts and one 16-byte store.
struct Decimal {
  U128 digits;
  int count;
  int exponent;
};

// The characters of `n` (below 10^8), exactly eight digits, the first in the
// lowest byte, all at once without a division: its two halves of four digits
// in two 32-bit lanes of one word, each split by 100 into 16-bit lanes, each
// of those by 10 into bytes, with multiply-shift quotients that are exact in
// range and never reach the next lane: x / 100 = (x * 10486) >> 20 for
// x < 10^4 (10486 = ceil(2^20 / 100), x * 10486 < 2^27), and
// y / 10 = (y * 103) >> 10 for y < 100 (y * 103 < 2^14). Checked against
// printf for all 10^8 values of n.
inline std::uint64_t EightDigitCharacters(std::uint32_t n) {
  const std::uint64_t high = n / 10'000;
  std::uint64_t v = high | (n - high * 10'000) << 32;
  const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007F;
  v = hundreds | (v - 100 * hundreds) << 16;
  const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000F;
  v = tens | (v - 10 * tens) << 8;
  return v + 0x3030303030303030;  // '0' + each digit
}

// The characters with `c` put in at byte `at` (1 to 15) and those from there
// on one byte up: masks on one 128-bit word, no variable-length double shifts.
[[gnu::always_inline]] inline U128 InsertCharacter(U128 characters, int at, char c) {
#if SPHERE_NATIVE_WIDE
  using Word = unsigned __int128;
  const Word all = static_cast<Word>(characters.hi) << 64 | characters.lo;
  const Word below = (Word{1} << (8 * at)) - 1;
  const Word result =
      (all & below) | static_cast<Word>(static_cast<unsigned char>(c)) << (8 * at) | (all & ~below) << 8;
  return {static_cast<std::uint64_t>(result >> 64), static_cast<std::uint64_t>(result)};
#else
  // The same on two words, for targets without a 128-bit integer (32-bit ones).
  const int bits = 8 * at;  // 8 to 120
  const U128 below = bits >= 64 ? U128{(std::uint64_t{1} << (bits - 64)) - 1, ~std::uint64_t{0}}
                                : U128{0, (std::uint64_t{1} << bits) - 1};
  const U128 kept{characters.hi & below.hi, characters.lo & below.lo};
  const U128 moved = ShiftLeft({characters.hi & ~below.hi, characters.lo & ~below.lo}, 8);
  const U128 inserted = ShiftLeft({0, static_cast<unsigned char>(c)}, bits);
  return {kept.hi | moved.hi | inserted.hi, kept.lo | moved.lo | inserted.lo};
#endif
}

// Stores the 16 characters at `out`, the lowest byte first.
void Store(char* out, U128 characters) {
  std::uint64_t lo = characters.lo;
  std::uint64_t hi = characters.hi;
  if constexpr (std::endian::native == std::endian::big) {
    lo = __builtin_bswap64(lo);
    hi = __builtin_bswap64(hi);
  }
#if defined(__GNUC__)
  // Two plain 8-byte stores from the integer registers: put together into one
  // vector store, the halves would pass through memory and stall the load.
  asm("" : "+r"(lo), "+r"(hi));
#endif
  std::memcpy(out, &lo, sizeof lo);
  std::memcpy(out + 8, &hi, sizeof hi);
}

// How many of the 15 digit characters count, up to the last that is not '0':
// the characters XOR '0' leave that digit's byte the highest non-zero one.
// The first digit is never '0'.
int SignificantCount(U128 characters) {
  constexpr std::uint64_t kZeros = 0x3030303030303030;
  const std::uint64_t high = characters.hi ^ (kZeros >> 8);  // digits 9 to 15; byte 15 is not a digit and stays 0
  const std::uint64_t low = characters.lo ^ kZeros;            // digits 1 to 8, never all 0
  // Both counts, then a choice without a branch.
  const int highCount = 8 + (63 - std::countl_zero(high | 1)) / 8 + 1;
  const int lowCount = (63 - std::countl_zero(low)) / 8 + 1;
  return high != 0 ? highCount : lowCount;
}

// Rounds 18 digits to 15 on the 16th alone (halves up), then drops trailing zeros.
Decimal RoundToSignificant(BinaryNumber x) {
  Decimal d;  // filled below
  const LeadingDigits formed = FormEighteenDigits(x);
  const std::uint64_t eighteen = formed.digits;
  d.exponent = formed.exponent;
  std::uint64_t fifteen = eighteen / 1000;
  fifteen += static_cast<std::uint64_t>(eighteen - fifteen * 1000 >= 500);  // as often up as not: no branch
  if (fifteen == kTenTo15) {  // 999...9 rounded up to 1000...0
    fifteen /= 10;
    ++d.exponent;
  }
  // "0" and the first seven digits, then the last eight; the "0" goes.
  const std::uint64_t first = EightDigitCharacters(static_cast<std::uint32_t>(fifteen / kTenTo8));
  const std::uint64_t last = EightDigitCharacters(static_cast<std::uint32_t>(fifteen % kTenTo8));
  d.digits = {last >> 8, first >> 8 | last << 56};
  d.count = SignificantCount(d.digits);
  return d;
}

char* Copy(char* out, const char* from, int count) {
  std::memcpy(out, from, static_cast<std::size_t>(count));
  return out + count;
}

// Fixed notation: "123,45", "0,000123"; at most 15 integer digits, 3 zeros after the separator.
char* WriteFixed(char* out, const Decimal& d, char separator) {
  if (d.exponent < 0) {
    const char lead[5] = {'0', separator, '0', '0', '0'};
    std::memcpy(out, lead, sizeof lead);  // "0,000", of which 2 + (-exponent - 1) count
    Store(out + 1 - d.exponent, d.digits);
    return out + 1 - d.exponent + d.count;
  }
  const int integerDigits = d.exponent + 1;
  if (d.count <= integerDigits) {
    Store(out, d.digits);  // past the count the digits are the dropped zeros
    return out + integerDigits;
  }
  Store(out, InsertCharacter(d.digits, integerDigits, separator));
  return out + d.count + 1;
}

// Scientific notation: "1,256E-5", "4E15", exponent without '+' or leading zeros.
char* WriteScientific(char* out, const Decimal& d, char separator) {
  Store(out, InsertCharacter(d.digits, 1, separator));
  out += d.count > 1 ? d.count + 1 : 1;
  *out++ = 'E';
  int e = d.exponent;
  if (e < 0) {
    *out++ = '-';
    e = -e;
  }
  // At most four digits: the exponents of extended values lie within +-4951.
  char reversed[4];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + e % 10);
    e /= 10;
  } while (e > 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

}  // namespace

char* WriteFloatText(Extended value, char decimalSeparator, char* out) {
  if (value.IsInfinite()) return value.IsNegative() ? Copy(out, "-INF", 4) : Copy(out, "INF", 3);
  if (value.IsZero()) {
    *out = '0';
    return out + 1;
  }
  if (value.IsNegative()) *out++ = '-';
  const Decimal d = RoundToSignificant(BinaryOf(value));
  // Fixed from 0.0001 (exponent -4) up to below 10^15 (exponent 14).
  if (d.exponent >= -4 && d.exponent < kSignificantDigits) return WriteFixed(out, d, decimalSeparator);
  return WriteScientific(out, d, decimalSeparator);
}

}  // namespace runtime
