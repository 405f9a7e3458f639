#include "platform/runtime/conversions/decimal_scale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "platform/runtime/arithmetic/wide_integer.h"
#include "platform/runtime/conversions/power_of_five.h"

namespace runtime {
namespace {

using detail::Decide;
using detail::Inputs;
using detail::kPowersOfTen;
using detail::ScaledSignificand;

// Any x lies within [2^-16445, 2^16384); 10^9900 spans far more than both
// ranges together, so beyond it the result is 0 or infinity whatever x is.
constexpr std::int64_t kMaxUsefulScale = 9900;
// A normal extended value is significand * 2^e with the top bit set and
// e in [-16382 - 63, 16383 - 63].
constexpr std::int64_t kLeastNormalExponent = -16445;
constexpr std::int64_t kGreatestNormalExponent = 16320;

// The extended value x, whose exponent lies in the normal range.
Extended ExtendedOfNormal(BinaryNumber x) {
  return Extended::FromParts(false, static_cast<std::uint16_t>(x.exponent - kLeastNormalExponent + 1), x.significand);
}

// The integer nearest to x, ties to even; x below 2^64.
inline std::uint64_t RoundToIntegerExactly(BinaryNumber x) {
  if (x.exponent >= 0) return x.significand << x.exponent;
  if (x.exponent < -64) return 0;  // below 1/2
  if (x.exponent == -64) return x.significand > (1ULL << 63) ? 1 : 0;  // in [1/2, 1), a tie goes to 0
  const int shift = static_cast<int>(-x.exponent);
  const std::uint64_t integer = x.significand >> shift;
  const std::uint64_t rest = x.significand << (64 - shift);
  constexpr std::uint64_t kHalf = 1ULL << 63;
  return integer + ((rest > kHalf || (rest == kHalf && (integer & 1))) ? 1 : 0);
}

// Just enough of an arbitrary-precision unsigned integer for exact scaling:
// little-endian 64-bit limbs, no leading zero limb.
class BigUInt {
 public:
  explicit BigUInt(std::uint64_t v) {
    if (v != 0) limbs_.push_back(v);
  }

  bool IsZero() const { return limbs_.empty(); }

  std::int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(64 * limbs_.size()) - std::countl_zero(limbs_.back());
  }

  void MultiplyBy(std::uint64_t m) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const U128 product = Add(Multiply(limb, m), {0, carry});
      limb = product.lo;
      carry = product.hi;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  void ShiftLeft(std::int64_t bits) {
    if (IsZero() || bits == 0) return;
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int part = static_cast<int>(bits % 64);
    if (part != 0) {
      std::uint64_t carry = 0;
      for (auto& limb : limbs_) {
        const std::uint64_t next = limb >> (64 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  // 64 bits starting at bit `from`, and whether any bit below `from` is set.
  std::uint64_t BitsFrom(std::int64_t from, bool& lowerBitsSet) const {
    lowerBitsSet = false;
    const auto whole = static_cast<std::size_t>(from / 64);
    const int part = static_cast<int>(from % 64);
    for (std::size_t i = 0; i < whole && i < limbs_.size(); ++i) lowerBitsSet |= limbs_[i] != 0;
    if (part != 0 && whole < limbs_.size()) lowerBitsSet |= (limbs_[whole] << (64 - part)) != 0;
    const std::uint64_t lo = Limb(whole) >> part;
    const std::uint64_t hi = part == 0 ? 0 : Limb(whole + 1) << (64 - part);
    return lo | hi;
  }

  friend bool operator>=(const BigUInt& a, const BigUInt& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
    return std::lexicographical_compare_three_way(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                                  b.limbs_.rend()) >= 0;
  }

  // *this -= b, where *this >= b.
  void Subtract(const BigUInt& b) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t sub = i < b.limbs_.size() ? b.limbs_[i] : 0;
      const std::uint64_t d1 = limbs_[i] - sub;
      const std::uint64_t b1 = limbs_[i] < sub;
      limbs_[i] = d1 - borrow;
      borrow = b1 | (d1 < borrow);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::uint64_t Limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
  std::vector<std::uint64_t> limbs_;
};

BigUInt PowerOfFive(std::int64_t n) {
  constexpr std::uint64_t kFiveTo27 = 7450580596923828125ULL;  // 5^27, the largest power of 5 below 2^64
  BigUInt p(1);
  for (; n >= 27; n -= 27) p.MultiplyBy(kFiveTo27);
  std::uint64_t rest = 1;
  for (; n > 0; --n) rest *= 5;
  p.MultiplyBy(rest);
  return p;
}

// n * 2^e rounded to the nearest extended value, ties to even; n > 0.
Extended RoundToExtended(const BigUInt& n, std::int64_t e) {
  // The top 128 bits and whether any bit below them is set are all the rounding needs.
  const std::int64_t from = std::max<std::int64_t>(n.BitLength() - 128, 0);
  bool sticky;
  const std::uint64_t hi = n.BitsFrom(from + 64, sticky);  // sticky set again below
  const std::uint64_t lo = n.BitsFrom(from, sticky);
  return Extended::Round(false, {hi, lo}, e + from, sticky);
}

}  // namespace

namespace {

// The decided x * 10^k as an extended value, when in the normal range or
// certainly beyond it; `decided` false when the exact path must say.
struct DecidedValue {
  Extended value;
  bool decided;
};
[[gnu::always_inline]] inline DecidedValue DecidedExtended(BinaryNumber x, std::int64_t k) {
  const ScaledSignificand scaled = Decide(x.significand, k);
  if (!scaled.decided) return {Extended::Zero(), false};
  const std::int64_t exponent = scaled.value.exponent + x.exponent;
  if (exponent > kGreatestNormalExponent) return {Extended::Infinity(), true};
  if (exponent < kLeastNormalExponent) return {Extended::Zero(), false};  // denormal rounding: the exact path
  return {ExtendedOfNormal({scaled.value.significand, exponent}), true};
}

}  // namespace

Extended ScaleByPowerOfTen(Extended x, std::int64_t k) {
  if (x.IsZero() || x.IsInfinite() || k == 0) return x;
  if (const DecidedValue d = DecidedExtended(BinaryOf(x), k); d.decided) return d.value;
  return ScaleByPowerOfTenSlowly(x, k);
}

namespace {
// Out of line and apart, so that the decided path saves no registers for it.
[[gnu::noinline, gnu::cold]] Extended ScaleIntegerSlowly(std::uint64_t x, std::int64_t k) {
  return ScaleByPowerOfTenSlowly(Extended::FromInteger(x), k);
}
}  // namespace

Extended detail::ScaleIntegerByPowerOfTenInGeneral(std::uint64_t x, std::int64_t k) {
  if (x == 0) return Extended::Zero();
  if (const DecidedValue d = DecidedExtended({x, 0}, k); d.decided) return d.value;
  return ScaleIntegerSlowly(x, k);
}

namespace {
// ScaledToInteger by the exact path, apart from the decided one for the same reason.
[[gnu::noinline, gnu::cold]] std::uint64_t ScaledToIntegerExactly(BinaryNumber x, std::int64_t k) {
  // x itself, denormal or not: significand * 2^exponent rounds to it exactly.
  const Extended exact = ScaleByPowerOfTenSlowly(Extended::Round(false, {0, x.significand}, x.exponent, false), k);
  return exact.IsZero() ? 0 : RoundToIntegerExactly(BinaryOf(exact));
}
}  // namespace

namespace {
[[gnu::always_inline]] inline std::uint64_t ScaledToIntegerInline(BinaryNumber x, std::int64_t k) {
  const ScaledSignificand scaled = Decide(x.significand, k);
  if (scaled.decided) return RoundToIntegerExactly({scaled.value.significand, scaled.value.exponent + x.exponent});
  return ScaledToIntegerExactly(x, k);
}
}  // namespace

// A typed fraction: x != 0 and -27 <= k < 0, the multiples of 5^-k taken
// exactly by the caller. The result is always a normal value, so no range to check.
Extended detail::ScaleByInexactFraction(std::uint64_t x, std::int64_t k) {
  const ScaledSignificand scaled = Decide<Inputs::kFraction>(x, k);
  if (!scaled.decided) [[unlikely]] return ScaleIntegerSlowly(x, k);
  return ExtendedOfNormal(scaled.value);
}

std::uint64_t ScaledToInteger(BinaryNumber x, std::int64_t k) { return ScaledToIntegerInline(x, k); }

Extended ScaleByPowerOfTenSlowly(Extended x, std::int64_t k) {
  if (x.IsZero() || x.IsInfinite() || k == 0) return x;
  if (k > 0 && k <= kMaxExactPowerOfTen) return x * kPowersOfTen[static_cast<std::size_t>(k)];
  if (k < 0 && k >= -kMaxExactPowerOfTen) return x / kPowersOfTen[static_cast<std::size_t>(-k)];
  if (k > kMaxUsefulScale) return Extended::Infinity();
  if (k < -kMaxUsefulScale) return Extended::Zero();

  const std::uint64_t mantissa = x.Significand();
  const std::int64_t e = x.LeastBitExponent();  // x = mantissa * 2^e exactly

  if (k > 0) {  // x * 10^k = mantissa * 5^k * 2^(e+k), exactly
    BigUInt n = PowerOfFive(k);
    n.MultiplyBy(mantissa);
    return RoundToExtended(n, e + k);
  }

  // x * 10^k = mantissa * 2^(e+k) / 5^-k: long division for 67 quotient bits,
  // enough for 64 significant bits, a rounding bit and a sticky bit.
  const BigUInt divisor = PowerOfFive(-k);
  BigUInt remainder(mantissa);
  const std::int64_t align = divisor.BitLength() - remainder.BitLength();  // > 0: 5^28 > 2^64
  remainder.ShiftLeft(align);
  std::int64_t scale = align;
  if (!(remainder >= divisor)) {
    remainder.ShiftLeft(1);
    ++scale;
  }
  constexpr int kQuotientBits = 67;
  U128 quotient;
  for (int i = 0; i < kQuotientBits; ++i) {
    quotient = ShiftLeft(quotient, 1);
    if (remainder >= divisor) {
      remainder.Subtract(divisor);
      quotient.lo |= 1;
    }
    remainder.ShiftLeft(1);
  }
  // remainder/divisor in [1, 2) at the start, so x * 10^k = quotient * 2^(e+k-scale-66)
  // plus less than one unit, which is sticky below the 67 bits.
  return Extended::Round(false, quotient, e + k - scale - (kQuotientBits - 1), !remainder.IsZero());
}

}  // namespace runtime
