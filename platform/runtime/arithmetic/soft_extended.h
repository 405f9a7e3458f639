#pragma once
// The 80-bit extended format in software: sign, 15-bit biased exponent and a
// 64-bit significand with an explicit integer bit, rounded to nearest with
// ties to even and with gradual underflow, as an x87 set to 64-bit precision
// rounds. It has just the operations the program needs.
//
// Every operation computes its exact result as a wide integer times a power of
// two (plus a sticky bit for what lies below it) and hands it to one rounding
// routine, RoundToFormat, which also serves the store to double and the
// rounding to an integer.
//
// Ex: FromInteger(4) / FromInteger(3) == FromParts(false, 16383, 0xAAAAAAAAAAAAAAAB)  (4/3 rounded up)
//     FromDouble(0.5) * FromInteger(3) == FromDouble(1.5)
#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <type_traits>

#include "platform/runtime/arithmetic/wide_integer.h"

namespace runtime {
namespace detail {

// A binary floating-point format as the rounding sees it: `precision` bits of
// significand, no bit below 2^leastBit (gradual underflow), and values from
// 2^overflowExponent on are out of range.
struct BinaryFormat {
  int precision;
  std::int64_t leastBit;
  std::int64_t overflowExponent;
};
inline constexpr BinaryFormat kExtendedFormat{64, -16445, 16384};
inline constexpr BinaryFormat kDoubleFormat{53, -1074, 1024};
// Rounding to an integer: the least bit is 2^0.
inline constexpr BinaryFormat kIntegerFormat{64, 0, 64};

// A rounded magnitude: significand * 2^leastBit, with significand below
// 2^precision; `overflow` when it lies at or beyond 2^overflowExponent.
struct RoundedBits {
  std::uint64_t significand;
  std::int64_t leastBit;
  bool overflow;
};

// wide * 2^exponent, plus less than one unit of wide's last bit when `sticky`,
// rounded to nearest (ties to even) in `format`. wide != 0; when sticky, wide
// has at least precision + 1 bits, so that the sticky part lies below the
// rounding bit.
constexpr RoundedBits RoundToFormat(U128 wide, std::int64_t exponent, bool sticky, BinaryFormat format) {
  const int unused = 128 - wide.BitLength();
  wide = ShiftLeft(wide, unused);  // top bit at 127: the least kept bit is then at least 64 bits up
  exponent -= unused;
  std::int64_t leastBit = std::max(exponent + 128 - format.precision, format.leastBit);
  const std::int64_t shift = leastBit - exponent;  // >= 64
  std::uint64_t kept = 0;
  bool half = false;
  bool rest = true;  // below the rounding bit
  if (shift < 128) {
    const int s = static_cast<int>(shift);
    kept = ShiftRight(wide, s).lo;
    half = (ShiftRight(wide, s - 1).lo & 1) != 0;
    rest = sticky || AnyLowBits(wide, s - 1);
  } else if (shift == 128) {
    half = true;  // the top bit
    rest = sticky || AnyLowBits(wide, 127);
  }
  if (half && (rest || (kept & 1) != 0)) {
    ++kept;
    const bool carried = format.precision == 64 ? kept == 0 : kept == std::uint64_t{1} << format.precision;
    if (carried) {  // 0b111...1 + 1: one bit longer
      kept = std::uint64_t{1} << (format.precision - 1);
      ++leastBit;
    }
  }
  const bool overflow = kept != 0 && leastBit + static_cast<int>(std::bit_width(kept)) > format.overflowExponent;
  return {kept, leastBit, overflow};
}

// Whether `kept` rounds up to nearest, ties to even, with `rest` the bits
// below it from the rounding bit down (no sticky part beyond them). Without a
// branch: on real data it would go either way at random.
// An odd `kept` rounds up from the half itself: one comparison with the half
// less the last bit.
constexpr std::uint64_t RoundsUp(std::uint64_t kept, std::uint64_t rest) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  return static_cast<std::uint64_t>(rest > kHalf - (kept & 1));
}

}  // namespace detail

class SoftExtended {
 public:
  static constexpr int kExponentBias = 16383;
  static constexpr std::uint16_t kInfinityExponent = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

  // +0.
  constexpr SoftExtended() = default;
  // Exact widening, as a double converts to extended.
  constexpr SoftExtended(double d) : SoftExtended(FromDouble(d)) {}  // NOLINT: implicit like the built-in widening

  // The value with these fields; significand's top bit is the integer bit, clear
  // only for zero and denormals (biasedExponent 0). Infinity: 0x7FFF, integer bit only.
  static constexpr SoftExtended FromParts(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
    SoftExtended x;
    x.signAndExponent_ = (negative ? 0x8000u : 0u) | biasedExponent;
    x.significand_ = significand;
    return x;
  }

  static constexpr SoftExtended Zero(bool negative = false) { return FromParts(negative, 0, 0); }
  static constexpr SoftExtended Infinity(bool negative = false) {
    return FromParts(negative, kInfinityExponent, kIntegerBit);
  }
  static constexpr SoftExtended Max() { return FromParts(false, kInfinityExponent - 1, ~std::uint64_t{0}); }
  static constexpr SoftExtended DenormMin() { return FromParts(false, 0, 1); }
  // A quiet NaN. No operation here makes one; it stands for "no value" where
  // a function returns a value or nothing in two registers.
  static constexpr SoftExtended NotANumber() { return FromParts(false, kInfinityExponent, kIntegerBit | kIntegerBit >> 1); }

  // The one rounding: (negative ? -1 : 1) * (wide * 2^exponent + sticky part),
  // to nearest extended; beyond the range it is infinity, below it a denormal or zero.
  static constexpr SoftExtended Round(bool negative, U128 wide, std::int64_t exponent, bool sticky) {
    if (wide.IsZero()) return Zero(negative);
    const detail::RoundedBits r = detail::RoundToFormat(wide, exponent, sticky, detail::kExtendedFormat);
    if (r.overflow) return Infinity(negative);
    if (r.significand < kIntegerBit) return FromParts(negative, 0, r.significand);  // denormal or zero
    return FromParts(negative, static_cast<std::uint16_t>(r.leastBit - detail::kExtendedFormat.leastBit + 1), r.significand);
  }

  // Exact: every 64-bit integer has an extended form.
  static constexpr SoftExtended FromInteger(std::uint64_t n) { return Round(false, {0, n}, 0, false); }

  // Exact widening of a double (not NaN).
  static constexpr SoftExtended FromDouble(double d) {
    const auto bits = std::bit_cast<std::uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) return Infinity(negative);
    if (field == 0) return Round(negative, {0, fraction}, detail::kDoubleFormat.leastBit, false);
    // A normal double is a normal extended value with 11 more zero bits: no rounding.
    return FromParts(negative, static_cast<std::uint16_t>(field - 1023 + kExponentBias),
                     kIntegerBit | fraction << 11);
  }

  constexpr bool IsNegative() const { return (signAndExponent_ >> 15) != 0; }
  constexpr std::uint16_t BiasedExponent() const { return static_cast<std::uint16_t>(signAndExponent_ & 0x7FFF); }
  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr bool IsZero() const { return significand_ == 0; }
  // Infinite, or NotANumber(), which only ever marks a missing value.
  constexpr bool IsInfinite() const { return BiasedExponent() == kInfinityExponent; }
  constexpr bool IsNotANumber() const { return IsInfinite() && significand_ != kIntegerBit; }

  // A finite value is Significand() * 2^LeastBitExponent().
  constexpr std::int64_t LeastBitExponent() const {
    return BiasedExponent() == 0 ? detail::kExtendedFormat.leastBit : BiasedExponent() + detail::kExtendedFormat.leastBit - 1;
  }
  // floor(log2 |x|) of a finite non-zero value.
  constexpr int BinaryExponent() const {
    return static_cast<int>(LeastBitExponent()) + static_cast<int>(std::bit_width(significand_)) - 1;
  }

  constexpr SoftExtended operator-() const { return FromParts(!IsNegative(), BiasedExponent(), significand_); }

  // Inline for the common case, finite normal factors with a normal product:
  // the 64x64 product's top 64 bits rounded on the rest. Everything else
  // (zeros, infinities, denormals, a product out of the normal range) goes
  // to the general multiplication.
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const std::uint64_t aField = a.BiasedExponent(), bField = b.BiasedExponent();
    if ((a.significand_ & b.significand_ & kIntegerBit) != 0 && aField - 1 < kInfinityExponent - 1 &&
        bField - 1 < kInfinityExponent - 1) {
      const RoundedProduct p = RoundProductOfSignificands(a.significand_, b.significand_);
      // (aField - 16446) + (bField - 16446) + 63 + exponentUp is the kept bits' exponent; biased as a normal value.
      const std::uint64_t biased = aField + bField - kExponentBias + p.exponentUp;
      // Unsigned: a product below the normal range wraps round to a huge field.
      if (biased - 1 < kInfinityExponent - 1) {
        return FromWords(((a.signAndExponent_ ^ b.signAndExponent_) & 0x8000) | biased, p.significand);
      }
    }
    const SoftExtended general = MultiplyInGeneral(a, b);
    return FromWords(general.signAndExponent_, general.significand_);
  }

  // ((factor * r) * r) ... * r with kCount products, each rounded, where the
  // caller knows factor and r normal and every product inside the normal range
  // (the sphere's powers of a double's radius): operator*'s common case without
  // its checks, the exponent summed as a plain integer and the sign put on once.
  template <int kCount>
  static constexpr SoftExtended MultiplyByPower(SoftExtended factor, SoftExtended r) {
    std::uint64_t significand = factor.significand_;
    std::uint64_t biased = factor.BiasedExponent();
    // Each product adds r's field less the bias, and its own exponentUp.
    const std::uint64_t step = std::uint64_t{r.BiasedExponent()} - kExponentBias;
#if defined(__GNUC__)
#pragma GCC unroll 4
#endif
    for (int i = 0; i < kCount; ++i) {
      const RoundedProduct p = RoundProductOfSignificands(significand, r.significand_);
      significand = p.significand;
      biased += step + p.exponentUp;
    }
    const std::uint64_t sign = (factor.signAndExponent_ ^ (kCount % 2 != 0 ? r.signAndExponent_ : 0)) & 0x8000;
    return FromWords(sign | biased, significand);
  }

 private:
  // The product of two significands with their top bits set, rounded to 64
  // bits: its top 64 bits rounded on the rest, and by how much the product's
  // exponent exceeds the sum of the factors' (1 for a top bit at 127, 1 more
  // for a carry out of the rounding).
  struct RoundedProduct {
    std::uint64_t significand;
    std::uint64_t exponentUp;
  };
  static constexpr RoundedProduct RoundProductOfSignificands(std::uint64_t a, std::uint64_t b) {
    const U128 product = Multiply(a, b);
    // The product has 127 + top bits; with top clear it moves up one place.
    // No branches on the bits themselves: they are as good as random.
    const std::uint64_t top = product.hi >> 63;
    const std::uint64_t normalise = top ^ 1;
    std::uint64_t kept = product.hi << normalise | (product.lo >> 63 & normalise);
    kept += detail::RoundsUp(kept, product.lo << normalise);
    const std::uint64_t carried = kept == 0;  // 0b111...1 + 1: one bit longer
    kept |= carried << 63;
    return {kept, top + carried};
  }

  // The value of these two words, kept in two integer registers: left alone,
  // the compiler joins the results of two paths in one vector register and
  // parts them again through memory, a few cycles on every operation.
  static constexpr SoftExtended FromWords(std::uint64_t signAndExponent, std::uint64_t significand) {
#if defined(__GNUC__)
    if (!std::is_constant_evaluated()) asm("" : "+r"(signAndExponent), "+r"(significand));
#endif
    SoftExtended x;
    x.signAndExponent_ = signAndExponent;
    x.significand_ = significand;
    return x;
  }

  [[gnu::noinline, gnu::cold]] static constexpr SoftExtended MultiplyInGeneral(SoftExtended a, SoftExtended b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite() || b.IsInfinite()) return Infinity(negative);  // infinity * 0 never arises
    if (a.IsZero() || b.IsZero()) return Zero(negative);
    return Round(negative, Multiply(a.significand_, b.significand_), a.LeastBitExponent() + b.LeastBitExponent(), false);
  }

 public:
  // b is finite and not zero.
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite()) return Infinity(negative);
    if (a.IsZero()) return Zero(negative);
    const int aShift = std::countl_zero(a.significand_), bShift = std::countl_zero(b.significand_);
    const std::uint64_t divisor = b.significand_ << bShift;
    // (a << 64) / b has 64 or 65 bits; two more bits from the remainder leave
    // room for the rounding bit below 64, and the rest is sticky.
    U128Division d = Divide({a.significand_ << aShift, 0}, divisor);
    for (int i = 0; i < 2; ++i) {
      const bool carry = (d.remainder >> 63) != 0;
      d.remainder <<= 1;
      d.quotient = ShiftLeft(d.quotient, 1);
      if (carry || d.remainder >= divisor) {
        d.remainder -= divisor;
        d.quotient.lo |= 1;
      }
    }
    const std::int64_t exponent =
        (a.LeastBitExponent() - aShift) - (b.LeastBitExponent() - bShift) - 64 - 2;
    return Round(negative, d.quotient, exponent, d.remainder != 0);
  }

  // Not both infinite with opposite signs (never arises).
  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    if (a.IsInfinite()) return a;
    if (b.IsInfinite()) return b;
    if (a.IsZero()) return b.IsZero() ? Zero(a.IsNegative() && b.IsNegative()) : b;
    if (b.IsZero()) return a;
    if (MagnitudeLess(a, b)) std::swap(a, b);
    // |a| >= |b|, so a's last bit is at or above b's. 62 spare bits above the
    // significands keep the sum below 2^127 and leave room for rounding bits.
    const U128 wideA = ShiftLeft({0, a.significand_}, 62);
    const U128 wideB = ShiftLeft({0, b.significand_}, 62);
    const std::int64_t distance = a.LeastBitExponent() - b.LeastBitExponent();
    const U128 alignedB = distance >= 128 ? U128{} : ShiftRight(wideB, static_cast<int>(distance));
    const bool lost = distance >= 128 ? true : AnyLowBits(wideB, static_cast<int>(distance));
    const std::int64_t exponent = a.LeastBitExponent() - 62;
    if (a.IsNegative() == b.IsNegative()) return Round(a.IsNegative(), Add(wideA, alignedB), exponent, lost);
    // a - (alignedB + f) with 0 < f < 1 is (a - alignedB - 1) + (1 - f): one less, and sticky.
    U128 difference = Subtract(wideA, alignedB);
    if (lost) difference = Subtract(difference, {0, 1});
    if (difference.IsZero()) return Zero();  // an exact zero difference is +0
    return Round(a.IsNegative(), difference, exponent, lost);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + -b; }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsZero() && b.IsZero()) return true;
    return a.IsNegative() == b.IsNegative() && a.BiasedExponent() == b.BiasedExponent() && a.significand_ == b.significand_;
  }
  friend constexpr std::weak_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (a == b) return std::weak_ordering::equivalent;
    // Not both zero from here; a zero counts as positive.
    const bool aNegative = a.IsNegative() && !a.IsZero(), bNegative = b.IsNegative() && !b.IsZero();
    if (aNegative != bNegative) return aNegative ? std::weak_ordering::less : std::weak_ordering::greater;
    return MagnitudeLess(a, b) != aNegative ? std::weak_ordering::less : std::weak_ordering::greater;
  }

  // The nearest double (ties to even), denormals included; `overflow` when it
  // lies beyond the double range, with an infinity as the value.
  struct DoubleResult {
    double value;
    bool overflow;
  };
  constexpr DoubleResult ToDouble() const {
    // A normal extended value whose rounded 53 bits land among the normal
    // doubles: double field 1 to 2045, one unsigned comparison.
    const std::uint64_t doubleField = std::uint64_t{BiasedExponent()} - kExponentBias + 1023;
    if ((significand_ & kIntegerBit) == 0 || doubleField - 1 >= 2045) [[unlikely]] {
      return ToDoubleInGeneral(signAndExponent_, significand_);
    }
    const std::uint64_t sign = signAndExponent_ >> 15 << 63;  // bit 15 alone
    std::uint64_t kept = significand_ >> 11;
    kept += detail::RoundsUp(kept, significand_ << 53);  // 2^53 carries into the field below
    return {std::bit_cast<double>(sign | (((doubleField - 1) << 52) + kept)), false};
  }

 private:
  // ToDouble for zeros, infinities, denormals and results beyond the normal doubles.
  // The value's two words as arguments, so that the caller passes them in
  // registers rather than the value's address in memory.
  [[gnu::noinline]] static constexpr DoubleResult ToDoubleInGeneral(std::uint64_t signAndExponent,
                                                                    std::uint64_t significand) {
    const SoftExtended x = FromWords(signAndExponent, significand);
    const std::uint64_t sign = x.IsNegative() ? std::uint64_t{1} << 63 : 0;
    if (x.IsInfinite()) return {std::bit_cast<double>(sign | 0x7FF0000000000000), false};
    if (x.IsZero()) return {std::bit_cast<double>(sign), false};
    const detail::RoundedBits r = detail::RoundToFormat({0, significand}, x.LeastBitExponent(), false, detail::kDoubleFormat);
    if (r.overflow) return {std::bit_cast<double>(sign | 0x7FF0000000000000), true};
    constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
    if (r.significand < kHidden) return {std::bit_cast<double>(sign | r.significand), false};  // denormal or zero
    const auto field = static_cast<std::uint64_t>(r.leastBit + 1075);
    return {std::bit_cast<double>(sign | field << 52 | (r.significand - kHidden)), false};
  }

 public:
  // The integer nearest to the value, ties to even; |value| < 2^63.
  constexpr std::int64_t RoundToInteger() const {
    if (IsZero()) return 0;
    const detail::RoundedBits r = detail::RoundToFormat({0, significand_}, LeastBitExponent(), false, detail::kIntegerFormat);
    // Negated as unsigned: -2^63 is in range, its magnitude is not.
    const std::uint64_t magnitude = r.significand << r.leastBit;
    return static_cast<std::int64_t>(IsNegative() ? 0 - magnitude : magnitude);
  }

 private:
  // |a| < |b|: the fields order like the magnitudes.
  static constexpr bool MagnitudeLess(SoftExtended a, SoftExtended b) {
    return a.BiasedExponent() != b.BiasedExponent() ? a.BiasedExponent() < b.BiasedExponent()
                                                  : a.significand_ < b.significand_;
  }

  // Sign in bit 15, biased exponent below it, as the x87 stores them; one whole
  // word without padding, so that a value travels in two registers rather than
  // being put together in memory.
  std::uint64_t signAndExponent_ = 0;
  std::uint64_t significand_ = 0;
};

}  // namespace runtime
