#include "decimal_scale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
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
// A normal extended value is significand * 2^e with the top bit set and
// e in [-16382 - 63, 16383 - 63].
constexpr std::int64_t kLeastNormalExponent = -16445;
constexpr std::int64_t kGreatestNormalExponent = 16320;

using UInt128 = unsigned __int128;

// 5^q ~ (high * 2^64 + low) * 2^E(q), see make_power_of_five_table.py.
struct TruncatedPowerOfFive {
  std::uint64_t high;
  std::uint64_t low;
};
#include "power_of_five_table.inc"

// floor(q * log2(5)), exact over the table's range.
constexpr std::int64_t FloorLog2OfPowerOfFive(std::int64_t q) { return (q * kLog2Of5Times2To32) >> 32; }

// 5^n and the inverse of 5^n modulo 2^64 for n <= 27: w is a multiple of 5^n
// exactly when w * inverse (mod 2^64) <= (2^64 - 1) / 5^n, and that product is then w / 5^n.
struct FivePowerInverse {
  std::uint64_t inverse;
  std::uint64_t limit;
};
constexpr std::array<FivePowerInverse, kMaxExactPowerOfTen + 1> MakeFivePowerInverses() {
  std::uint64_t inverseOfFive = 5;  // right to 3 bits: 5 * 5 = 25 = 1 mod 8
  for (int i = 0; i < 5; ++i) inverseOfFive *= 2 - 5 * inverseOfFive;  // Newton: bits double each time
  std::array<FivePowerInverse, kMaxExactPowerOfTen + 1> table{};
  std::uint64_t power = 1;
  std::uint64_t inverse = 1;
  for (auto& entry : table) {
    entry = {inverse, ~std::uint64_t{0} / power};
    power *= 5;
    inverse *= inverseOfFive;
  }
  return table;
}
constexpr auto kFivePowerInverses = MakeFivePowerInverses();
static_assert(kFivePowerInverses[3].inverse * 125 == 1);

// The extended value x, whose exponent lies in the normal range.
Extended ExtendedOfNormal(BinaryNumber x) {
  const auto biased = static_cast<std::uint16_t>(x.exponent + 16446);
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &x.significand, sizeof x.significand);
  std::memcpy(bytes + 8, &biased, sizeof biased);
  Extended value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// The decided x * 10^k as an extended value, when in the normal range or
// certainly beyond it; nothing when the exact path must say.
std::optional<Extended> DecidedExtended(BinaryNumber x, std::int64_t k) {
  const ScaledSignificand scaled = DecideScaledSignificand(x.significand, k);
  if (!scaled.decided) return std::nullopt;
  const std::int64_t exponent = scaled.value.exponent + x.exponent;
  if (exponent > kGreatestNormalExponent) return std::numeric_limits<Extended>::infinity();
  if (exponent < kLeastNormalExponent) return std::nullopt;  // denormal rounding: the exact path
  return ExtendedOfNormal({scaled.value.significand, exponent});
}

// The integer nearest to x, ties to even; x below 2^64.
std::uint64_t RoundToIntegerExactly(BinaryNumber x) {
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

ScaledSignificand DecideScaledSignificand(std::uint64_t w, std::int64_t k) {
  constexpr ScaledSignificand kUndecided{{0, 0}, false};
  if (w == 0 || k < kLeastPowerOfFive || k > kGreatestPowerOfFive) return kUndecided;
  const int shift = std::countl_zero(w);
  w <<= shift;
  const TruncatedPowerOfFive& power = kPowersOfFive[k - kLeastPowerOfFive];
  // product = w * (high * 2^64 + low), in [2^190, 2^192): w * 5^k = product * 2^E(k), less than w too low.
  const UInt128 high = static_cast<UInt128>(w) * power.high;
  const UInt128 low = static_cast<UInt128>(w) * power.low;
  const UInt128 upper = high + (low >> 64);  // product >> 64
  const auto below = static_cast<std::uint64_t>(low);
  // The 64 bits from the product's top bit, then the rounding bit and 63 guard
  // bits (`rest`), then what lies below them.
  const int top = static_cast<int>(upper >> 127);
  std::uint64_t significand;
  std::uint64_t rest;
  std::uint64_t under;
  if (top) {
    significand = static_cast<std::uint64_t>(upper >> 64);
    rest = static_cast<std::uint64_t>(upper);
    under = below;
  } else {
    significand = static_cast<std::uint64_t>(upper >> 63);
    rest = static_cast<std::uint64_t>(upper) << 1 | below >> 63;
    under = below << 1;
  }
  // w * 10^k = w * 5^k * 2^k, and the product lost its last 128 - 1 + top bits.
  std::int64_t exponent = FloorLog2OfPowerOfFive(k) - 127 + k - shift + 127 + top;
  constexpr std::uint64_t kHalf = 1ULL << 63;
  bool up;
  if (k >= 0 && k <= 55) {
    // 5^k < 2^128 is exact in the table: so is the product, ties included.
    up = rest > kHalf || (rest == kHalf && (under != 0 || (significand & 1)));
  } else if (rest <= kHalf - 3) {
    // The true rest lies in [rest, rest + 3) units of its last bit: one for
    // the bits under it, two for the truncated power times w < 2^64 (with the
    // product's top bit one place down).
    up = false;
  } else if (rest > kHalf && rest <= ~std::uint64_t{0} - 2) {
    up = true;
  } else if (k < 0 && k >= -kMaxExactPowerOfTen) {
    // An exact quotient: w a multiple of 5^-k makes w * 10^k = (w / 5^-k) * 2^k.
    const FivePowerInverse& inverse = kFivePowerInverses[static_cast<std::size_t>(-k)];
    const std::uint64_t quotient = w * inverse.inverse;
    if (quotient > inverse.limit) return kUndecided;
    const int normalise = std::countl_zero(quotient);
    return {{quotient << normalise, k - shift - normalise}, true};
  } else {
    return kUndecided;
  }
  if (up && ++significand == 0) {
    significand = kHalf;
    ++exponent;
  }
  return {{significand, exponent}, true};
}

Extended ScaleByPowerOfTen(Extended x, std::int64_t k) {
  if (x == 0 || k == 0) return x;
  if (auto decided = DecidedExtended(BinaryOf(x), k)) return *decided;
  return ScaleByPowerOfTenSlowly(x, k);
}

Extended ScaleIntegerByPowerOfTen(std::uint64_t x, std::int64_t k) {
  if (x == 0 || k == 0) return static_cast<Extended>(x);
  if (auto decided = DecidedExtended({x, 0}, k)) return *decided;
  return ScaleByPowerOfTenSlowly(static_cast<Extended>(x), k);
}

std::uint64_t ScaledToInteger(BinaryNumber x, std::int64_t k) {
  const ScaledSignificand scaled = DecideScaledSignificand(x.significand, k);
  if (scaled.decided) return RoundToIntegerExactly({scaled.value.significand, scaled.value.exponent + x.exponent});
  const Extended exact = ScaleByPowerOfTenSlowly(std::ldexp(static_cast<Extended>(x.significand), static_cast<int>(x.exponent)), k);
  return exact == 0 ? 0 : RoundToIntegerExactly(BinaryOf(exact));
}

bool AtLeastPowerOfTen(BinaryNumber x, std::int64_t j) {
  // 10^j = c * 2^(floor(log2 10^j) - 63) with c = 5^j / 2^(E(j) + 64) in (2^63, 2^64): c is
  // `high` exactly for 0 <= j <= 27 and lies strictly between `high` and `high` + 1 otherwise.
  const TruncatedPowerOfFive& power = kPowersOfFive[j - kLeastPowerOfFive];
  const std::int64_t powerExponent = FloorLog2OfPowerOfFive(j) + j;
  const std::uint64_t ceiling = power.high + ((j < 0 || j > kMaxExactPowerOfTen) ? 1 : 0);
  const std::int64_t exponent = x.exponent + 63;
  return exponent > powerExponent || (exponent == powerExponent && x.significand >= ceiling);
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
