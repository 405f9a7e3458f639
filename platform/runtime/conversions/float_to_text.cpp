#include "platform/runtime/conversions/float_to_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/runtime/arithmetic/wide_integer.h"
#include "platform/runtime/conversions/binary_number.h"
#include "platform/runtime/conversions/leading_digits.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define SPHERE_VECTOR_DIGITS 1
#else
#define SPHERE_VECTOR_DIGITS 0
#endif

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
[[maybe_unused]] inline std::uint64_t EightDigitCharacters(std::uint32_t n) {
  const std::uint64_t high = n / 10'000;
  std::uint64_t v = high | (n - high * 10'000) << 32;
  const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007F;
  v = hundreds | (v - 100 * hundreds) << 16;
  const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000F;
  v = tens | (v - 10 * tens) << 8;
  return v + 0x3030303030303030;  // '0' + each digit
}

#if SPHERE_VECTOR_DIGITS
// The characters of `first` and then `last` (each below 10^8), eight digits
// each, the first in the lowest byte, in one vector: both split by 10^4 into
// groups of four digits, x / 10^4 = (x * 0xD1B71759) >> 45 for x < 2^32
// (0xD1B71759 = ceil(2^45 / 10^4)); each group v in four 16-bit lanes,
// divided there by 1000, 100, 10 and 1 with two multiply-highs (16x16 bits,
// the upper 16 kept): (4v * m) >> 16 with m = ceil(2^25 / 1000) = 33555,
// ceil(2^22 / 100) = 41944, ceil(2^19 / 10) = 52429 and 2^15, then >> 11,
// 8, 5 and 1 as a multiply-high by 2^(16 - shift): v * m >> 25, 22, 19, 15,
// exact for v < 10^4. Each digit is then its prefix less ten times the one
// before. Checked against printf for all 10^8 values in each half.
[[gnu::always_inline]] inline __m128i SixteenDigitCharacters(std::uint32_t first, std::uint32_t last) {
  const __m128i x = _mm_set_epi64x(last, first);
  const __m128i groups = _mm_srli_epi64(_mm_mul_epu32(x, _mm_set1_epi32(static_cast<int>(0xD1B71759u))), 45);
  const __m128i rests = _mm_sub_epi32(x, _mm_mul_epu32(groups, _mm_set1_epi32(10'000)));
  const __m128i four = _mm_or_si128(groups, _mm_slli_epi64(rests, 32));  // 32-bit lanes: the four groups in order
  const __m128i twice = _mm_or_si128(four, _mm_slli_epi32(four, 16));
  // Unsigned 16-bit lanes, lowest first: for 1000, 100, 10, 1 in each group.
  const auto lanes = [](std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    const auto lane = [](std::uint16_t v) { return static_cast<short>(v); };
    return _mm_set_epi16(lane(d), lane(c), lane(b), lane(a), lane(d), lane(c), lane(b), lane(a));
  };
  const __m128i multipliers = lanes(33555, 41944, 52429, 32768);
  const __m128i shifts = lanes(32, 256, 2048, 32768);  // 2^(16 - 11, 8, 5, 1)
  const auto digits = [&](__m128i v) {  // four 16-bit lanes of each of two groups
    const __m128i prefixes = _mm_mulhi_epu16(_mm_mulhi_epu16(_mm_slli_epi16(v, 2), multipliers), shifts);
    return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
  };
  const __m128i bytes =
      _mm_packus_epi16(digits(_mm_unpacklo_epi32(twice, twice)), digits(_mm_unpackhi_epi32(twice, twice)));
  return _mm_add_epi8(bytes, _mm_set1_epi8('0'));
}
#endif

// The characters from byte `count` on, moved down to byte 0 (count 1 to 14).
[[gnu::always_inline]] inline U128 CharactersFrom(U128 characters, int count) {
#if SPHERE_NATIVE_WIDE
  using Word = unsigned __int128;
  const Word all = static_cast<Word>(characters.hi) << 64 | characters.lo;
  const Word moved = all >> (8 * count);
  return {static_cast<std::uint64_t>(moved >> 64), static_cast<std::uint64_t>(moved)};
#else
  return ShiftRight(characters, 8 * count);  // for targets without a 128-bit integer (32-bit ones)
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
[[maybe_unused]] int SignificantCount(U128 characters) {
  constexpr std::uint64_t kZeros = 0x3030303030303030;
  const std::uint64_t high = characters.hi ^ (kZeros >> 8);  // digits 9 to 15; byte 15 is not a digit and stays 0
  const std::uint64_t low = characters.lo ^ kZeros;            // digits 1 to 8, never all 0
  // Both counts, then a choice without a branch.
  const int highCount = 8 + (63 - std::countl_zero(high | 1)) / 8 + 1;
  const int lowCount = (63 - std::countl_zero(low)) / 8 + 1;
  return high != 0 ? highCount : lowCount;
}

// Rounds 18 digits to 15 on the 16th alone (halves up), then drops trailing zeros.
[[gnu::always_inline]] inline Decimal RoundToSignificant(BinaryNumber x) {
  Decimal d;  // filled below
  const detail::LeadingDigits formed = detail::FormEighteenDigits(x);
  const std::uint64_t eighteen = formed.digits;
  d.exponent = formed.exponent;
  std::uint64_t fifteen = (eighteen + 500) / 1000;  // up from the half of the 16th digit: no branch
  if (fifteen == kTenTo15) {  // 999...9 rounded up to 1000...0
    fifteen /= 10;
    ++d.exponent;
  }
  // "0" and the first seven digits, then the last eight; the "0" goes.
  const auto first = static_cast<std::uint32_t>(fifteen / kTenTo8);
  const auto last = static_cast<std::uint32_t>(fifteen % kTenTo8);
#if SPHERE_VECTOR_DIGITS
  const __m128i characters = _mm_srli_si128(SixteenDigitCharacters(first, last), 1);
  d.digits = {static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_srli_si128(characters, 8))),
              static_cast<std::uint64_t>(_mm_cvtsi128_si64(characters))};
  // Up to the last digit that is not '0': one bit per byte that is not, byte
  // 15 (no digit) left out; the first digit is never '0'.
  const auto zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(characters, _mm_set1_epi8('0'))));
  d.count = static_cast<int>(std::bit_width(~zeros & 0x7FFFu));
#else
  const std::uint64_t firstCharacters = EightDigitCharacters(first);
  const std::uint64_t lastCharacters = EightDigitCharacters(last);
  d.digits = {lastCharacters >> 8, firstCharacters >> 8 | lastCharacters << 56};
  d.count = SignificantCount(d.digits);
#endif
  return d;
}

char* Copy(char* out, const char* from, int count) {
  std::memcpy(out, from, static_cast<std::size_t>(count));
  return out + count;
}

// Fixed notation: "123,45", "0,000123"; at most 15 integer digits, 3 zeros after the separator.
[[gnu::always_inline]] inline char* WriteFixed(char* out, const Decimal& d, char separator) {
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
  // The digits, the separator over the first fraction digit, and the fraction
  // digits again one place up: two stores instead of moving bytes within a word.
  Store(out, d.digits);
  out[integerDigits] = separator;
  Store(out + integerDigits + 1, CharactersFrom(d.digits, integerDigits));
  return out + d.count + 1;
}

// The digits of an exponent (1 to 4951, as extended values' exponents lie
// within +-4951) without leading zeros; one or two digits without a loop.
char* WriteExponent(char* out, int e) {
  if (e < 10) {
    *out = static_cast<char>('0' + e);
    return out + 1;
  }
  if (e < 100) {
    const int tens = (e * 103) >> 10;  // e / 10 for e < 100 (103 = ceil(2^10 / 10))
    out[0] = static_cast<char>('0' + tens);
    out[1] = static_cast<char>('0' + e - 10 * tens);
    return out + 2;
  }
  char reversed[4];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + e % 10);
    e /= 10;
  } while (e > 0);
  while (n > 0) *out++ = reversed[--n];
  return out;
}

// Scientific notation: "1,256E-5", "4E15", exponent without '+' or leading zeros.
[[gnu::always_inline]] inline char* WriteScientific(char* out, const Decimal& d, char separator) {
  Store(out, d.digits);
  out[1] = separator;
  Store(out + 2, CharactersFrom(d.digits, 1));
  out += d.count > 1 ? d.count + 1 : 1;
  *out++ = 'E';
  int e = d.exponent;
  if (e < 0) {
    *out++ = '-';
    e = -e;
  }
  return WriteExponent(out, e);
}

// The text of a finite non-zero magnitude, after any sign; inline in both
// entry points, so that the click's printing makes one call.
[[gnu::always_inline]] inline char* WriteMagnitude(BinaryNumber x, char decimalSeparator, char* out) {
  const Decimal d = RoundToSignificant(x);
  // Fixed from 0.0001 (exponent -4) up to below 10^15 (exponent 14).
  if (d.exponent >= -4 && d.exponent < kSignificantDigits) return WriteFixed(out, d, decimalSeparator);
  return WriteScientific(out, d, decimalSeparator);
}

}  // namespace

char* WriteFloatText(Extended value, char decimalSeparator, char* out) {
  if (value.IsInfinite()) return value.IsNegative() ? Copy(out, "-INF", 4) : Copy(out, "INF", 3);
  if (value.IsZero()) {
    *out = '0';
    return out + 1;
  }
  if (value.IsNegative()) *out++ = '-';
  return WriteMagnitude(BinaryOf(value), decimalSeparator, out);
}

char* WriteDoubleText(double value, char decimalSeparator, char* out) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t field = bits >> 52 & 0x7FF;
  // Zeros, denormals, infinities: through the widening.
  if (field - 1 >= 0x7FE) [[unlikely]] return WriteFloatText(Extended::FromDouble(value), decimalSeparator, out);
  *out = '-';
  out += bits >> 63;  // the '-' kept only for a negative value
  // (2^52 + fraction) * 2^(field - 1075), the significand moved up to the top bit.
  const BinaryNumber x{bits << 11 | std::uint64_t{1} << 63, static_cast<std::int64_t>(field) - 1075 - 11};
  return WriteMagnitude(x, decimalSeparator, out);
}

}  // namespace runtime
