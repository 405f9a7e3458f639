#include "decimal_scale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace runtime {
namespace {

using detail::kPowersOfTen;

// Extended: the least denormal is 2^-16445, the largest finite value is below 2^16384.
constexpr std::int64_t kLeastBitExponent = -16445;
constexpr std::int64_t kOverflowExponent = 16384;
// Any x lies within [2^-16445, 2^16384); 10^9900 spans far more than both
// ranges together, so beyond it the result is 0 or infinity whatever x is.
constexpr std::int64_t kMaxUsefulScale = 9900;

// Just enough of an arbitrary-precision unsigned integer for exact scaling:
// little-endian 64-bit limbs, no leading zero limb.
class BigUInt {
 public:
  explicit BigUInt(std::uint64_t v) {
    if (v != 0) limbs_.push_back(v);
  }

  // Sets the lowest limb, which must be zero (after a shift by 64).
  void AddLow(std::uint64_t v) {
    if (limbs_.empty()) limbs_.push_back(0);
    limbs_[0] = v;
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  bool IsZero() const { return limbs_.empty(); }

  std::int64_t BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(64 * limbs_.size()) - std::countl_zero(limbs_.back());
  }

  void MultiplyBy(std::uint64_t m) {
    unsigned __int128 carry = 0;
    for (auto& limb : limbs_) {
      carry += static_cast<unsigned __int128>(limb) * m;
      limb = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint64_t>(carry));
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

  bool IsBit(std::int64_t at) const {
    return (Limb(static_cast<std::size_t>(at / 64)) >> (at % 64)) & 1;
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
// Keeps 64 bits, or fewer where the result falls among the denormals.
Extended RoundToExtended(const BigUInt& n, std::int64_t e) {
  const std::int64_t length = n.BitLength();
  std::int64_t lsb = std::max(e + length - 64, kLeastBitExponent);
  const std::int64_t shift = lsb - e;
  bool ignored;
  std::uint64_t kept;
  if (shift <= 0) {
    kept = n.BitsFrom(0, ignored) << -shift;  // exact: n has at most 64 bits here
  } else {
    kept = n.BitsFrom(shift, ignored);
    bool belowHalf;
    n.BitsFrom(shift - 1, belowHalf);
    const bool half = n.IsBit(shift - 1);
    if (half && (belowHalf || (kept & 1)) && ++kept == 0) {  // carried out of 64 bits
      kept = 1ULL << 63;
      ++lsb;
    }
  }
  if (kept == 0) return 0;
  if (lsb + static_cast<std::int64_t>(std::bit_width(kept)) > kOverflowExponent) return std::numeric_limits<Extended>::infinity();
  return std::ldexp(static_cast<Extended>(kept), static_cast<int>(lsb));
}

}  // namespace

std::int64_t ScaledToIntegerSlowly(Extended x, std::int64_t k) {
  constexpr std::int64_t kMax = kMaxExactPowerOfTen;
  const std::int64_t magnitude = k < 0 ? -k : k;
  if (magnitude <= kMax || magnitude > 2 * kMax) return RoundToInteger(ScaleByPowerOfTenSlowly(x, k));
  const Extended first = kPowersOfTen[kMax];
  const Extended second = kPowersOfTen[static_cast<std::size_t>(magnitude - kMax)];
  const Extended approximate = k > 0 ? x * first * second : x / first / second;
  if (approximate >= 0x1p60L) return RoundToInteger(ScaleByPowerOfTenSlowly(x, k));
  const Extended distanceFromHalf = std::fabs(approximate - std::floor(approximate) - 0.5L);
  if (distanceFromHalf <= 0.25L) return RoundToInteger(ScaleByPowerOfTenSlowly(x, k));
  return RoundToInteger(approximate);
}

Extended ScaleByPowerOfTenSlowly(Extended x, std::int64_t k) {
  if (x == 0 || k == 0) return x;
  if (k > 0 && k <= kMaxExactPowerOfTen) return x * kPowersOfTen[static_cast<std::size_t>(k)];
  if (k < 0 && k >= -kMaxExactPowerOfTen) return x / kPowersOfTen[static_cast<std::size_t>(-k)];
  if (k > kMaxUsefulScale) return std::numeric_limits<Extended>::infinity();
  if (k < -kMaxUsefulScale) return 0;

  int exp2;
  const Extended fraction = std::frexp(x, &exp2);  // x = fraction * 2^exp2, fraction in [0.5, 1)
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const std::int64_t e = exp2 - 64;  // x = mantissa * 2^e exactly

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
  unsigned __int128 quotient = 0;
  for (int i = 0; i < kQuotientBits; ++i) {
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder.Subtract(divisor);
      quotient |= 1;
    }
    remainder.ShiftLeft(1);
  }
  // remainder/divisor in [1, 2) at the start, so x * 10^k = quotient * 2^(e+k-scale-66)
  // plus less than one unit; an extra sticky bit below it only ever breaks a tie.
  const unsigned __int128 withSticky = (quotient << 1) | (remainder.IsZero() ? 0 : 1);
  BigUInt n(static_cast<std::uint64_t>(withSticky >> 64));
  n.ShiftLeft(64);
  n.AddLow(static_cast<std::uint64_t>(withSticky));
  return RoundToExtended(n, e + k - scale - (kQuotientBits - 1) - 1);
}

}  // namespace runtime
