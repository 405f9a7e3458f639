/*
 * Wraps one long double so that its arithmetic operators run as the processor's own floating-point
 * operations, each result rounded as the control word says at that moment; the control word must
 * therefore be set before any arithmetic. Values are built from their fields, and taken apart
 * again, by copying the bytes of the stored number. Rounding a 128-bit integer is left to
 * SoftExtended, whose result is then carried over field by field without a second rounding.
 */
#pragma once
// The x87's own extended arithmetic behind the same interface as
// SoftExtended: x86 long double with 64-bit precision and rounding to nearest
// set in the control word (SetFloatingPointEnvironment). It exists to check the
// software type against the hardware, as a second build of the same sources.
#if !(defined(__x86_64__) || defined(__i386__))
#error "X87Extended needs an x86 processor"
#endif
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/runtime/arithmetic/soft_extended.h"

namespace runtime {

// The byte offsets in FromParts, Significand and Top hold only for this layout; a long double of
// 53 or 113 bits would be read wrongly.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 extended format");

class X87Extended {
 public:
  constexpr X87Extended() = default;
  constexpr explicit X87Extended(long double v) : value_(v) {}
  constexpr X87Extended(double d) : value_(d) {}  // NOLINT: implicit like the built-in widening

  // Little-endian layout: the significand in bytes 0 to 7, sign and exponent in bytes 8 and 9, and
  // the remaining padding left zero. Ex: -1 is (true, 16383, 1 << 63), which makes top 0xBFFF.
  static X87Extended FromParts(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    const auto top = static_cast<std::uint16_t>(biasedExponent | (negative ? 0x8000 : 0));
    std::memcpy(bytes + 8, &top, sizeof top);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return X87Extended(v);
  }
  static constexpr X87Extended Zero(bool negative = false) { return X87Extended(negative ? -0.0L : 0.0L); }
  static constexpr X87Extended Infinity(bool negative = false) {
    return X87Extended(negative ? -std::numeric_limits<long double>::infinity()
                                : std::numeric_limits<long double>::infinity());
  }
  static constexpr X87Extended Max() { return X87Extended(std::numeric_limits<long double>::max()); }
  static constexpr X87Extended DenormMin() { return X87Extended(std::numeric_limits<long double>::denorm_min()); }
  static constexpr X87Extended NotANumber() { return X87Extended(std::numeric_limits<long double>::quiet_NaN()); }
  static X87Extended Round(bool negative, U128 wide, std::int64_t exponent, bool sticky) {
    return FromSoft(SoftExtended::Round(negative, wide, exponent, sticky));
  }
  static constexpr X87Extended FromInteger(std::uint64_t n) { return X87Extended(static_cast<long double>(n)); }
  static constexpr X87Extended FromDouble(double d) { return X87Extended(d); }
  static X87Extended FromSoft(SoftExtended s) { return FromParts(s.IsNegative(), s.BiasedExponent(), s.Significand()); }

  // Reads the sign bit, so -0 counts as negative, which a comparison with 0 would miss.
  bool IsNegative() const { return std::signbit(value_); }
  std::uint16_t BiasedExponent() const { return static_cast<std::uint16_t>(Top() & 0x7FFF); }
  std::uint64_t Significand() const {
    std::uint64_t s;
    std::memcpy(&s, &value_, sizeof s);
    return s;
  }
  bool IsZero() const { return value_ == 0; }
  // False for a NaN, where SoftExtended's also holds for NotANumber(); IsNotANumber() tells a
  // missing value in both.
  bool IsInfinite() const { return std::isinf(value_); }
  bool IsNotANumber() const { return std::isnan(value_); }
  // Depends on the exponent field alone, hence the zero significand. Ex: 1.0 has field 16383,
  // giving 16383 - 16445 - 1 = -63.
  std::int64_t LeastBitExponent() const { return SoftExtended::FromParts(false, BiasedExponent(), 0).LeastBitExponent(); }
  // For finite non-zero values; denormals give their true exponent too.
  int BinaryExponent() const { return std::ilogb(value_); }
  constexpr long double Value() const { return value_; }

  constexpr X87Extended operator-() const { return X87Extended(-value_); }
  friend constexpr X87Extended operator*(X87Extended a, X87Extended b) { return X87Extended(a.value_ * b.value_); }
  // Multiplies from left to right, rounding each product, as SoftExtended does; forming the power
  // of r first could change the last bit.
  template <int kCount>
  static constexpr X87Extended MultiplyByPower(X87Extended factor, X87Extended r) {
    for (int i = 0; i < kCount; ++i) factor = factor * r;
    return factor;
  }
  friend constexpr X87Extended operator/(X87Extended a, X87Extended b) { return X87Extended(a.value_ / b.value_); }
  friend constexpr X87Extended operator+(X87Extended a, X87Extended b) { return X87Extended(a.value_ + b.value_); }
  friend constexpr X87Extended operator-(X87Extended a, X87Extended b) { return X87Extended(a.value_ - b.value_); }
  friend constexpr bool operator==(X87Extended a, X87Extended b) { return a.value_ == b.value_; }
  // Partially ordered: a NaN is unordered and unequal even to itself, while SoftExtended compares
  // its fields.
  friend constexpr auto operator<=>(X87Extended a, X87Extended b) { return a.value_ <=> b.value_; }

  struct DoubleResult {
    double value;
    bool overflow;
  };
  // Overflow means a finite value became infinite: Max() sets it, Infinity() does not.
  DoubleResult ToDouble() const {
    const auto d = static_cast<double>(value_);
    return {d, std::isinf(d) && std::isfinite(value_)};
  }
  // fistp: the processor's own rounding store, to nearest even.
  std::int64_t RoundToInteger() const { return std::llrint(value_); }

 private:
  // The sign in bit 15 and the biased exponent below it, from bytes 8 and 9.
  std::uint16_t Top() const {
    std::uint16_t t;
    std::memcpy(&t, reinterpret_cast<const unsigned char*>(&value_) + 8, sizeof t);
    return t;
  }
  long double value_ = 0;
};

}  // namespace runtime
