#pragma once
// The C library's correctly rounded strtold in the "C" locale, the independent
// reference for conversions whose digits sum exactly, as an extended value.
#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <string>

#include "platform/runtime/arithmetic/extended.h"

namespace testing_support {

// The extended value of a long double: exact where long double is the x87
// format; rounded once more where it is IEEE binary128 (aarch64), which only
// matters for values within 2^-113 of a tie between two extended values.
inline runtime::Extended ExtendedOf(long double v) {
  using runtime::Extended;
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &v, sizeof v);
#if __LDBL_MANT_DIG__ == 64
    std::uint64_t significand;
    std::memcpy(&significand, bytes, sizeof significand);
    const auto top = static_cast<std::uint16_t>(bytes[9] << 8 | bytes[8]);
    return Extended::FromParts((top & 0x8000) != 0, static_cast<std::uint16_t>(top & 0x7FFF), significand);
#elif __LDBL_MANT_DIG__ == 113
    std::uint64_t lo, hi;  // little-endian halves
    std::memcpy(&lo, bytes, sizeof lo);
    std::memcpy(&hi, bytes + 8, sizeof hi);
    const bool negative = (hi >> 63) != 0;
    const auto field = static_cast<std::int64_t>((hi >> 48) & 0x7FFF);
    const std::uint64_t fractionHi = hi & ((std::uint64_t{1} << 48) - 1);
    if (field == 0x7FFF) return Extended::Infinity(negative);
    if (field == 0) return Extended::Round(negative, {fractionHi, lo}, 1 - 16383 - 112, false);
    return Extended::Round(negative, {fractionHi | std::uint64_t{1} << 48, lo}, field - 16383 - 112, false);
#else
#error "long double is neither x87 extended nor binary128"
#endif
}

// The C library's strtold in the "C" locale, whatever the process's locale is.
inline long double StrtoldInC(const char* text) {
#ifdef _WIN32
  // mingw-w64's own strtold (gdtoa, correctly rounded; the system's C
  // library has no extended one) reads the process's locale, and the test
  // programs never change it from "C".
  return strtold(text, nullptr);
#else
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtold_l(text, nullptr, c);
#endif
}

inline runtime::Extended CLocaleStrtold(const std::string& text) { return ExtendedOf(StrtoldInC(text.c_str())); }

// One unit in the last place below a positive normal value.
inline runtime::Extended NextDown(runtime::Extended x) {
  return runtime::Extended::FromParts(false, x.BiasedExponent(), x.Significand() - 1);
}

}  // namespace testing_support

namespace runtime {

// Extended values in test messages: sign, significand in hex, power of two.
inline void PrintTo(const Extended& x, std::ostream* os) {
  *os << (x.IsNegative() ? "-" : "") << "0x" << std::hex << x.Significand() << std::dec << "p"
      << x.LeastBitExponent();
}

}  // namespace runtime
