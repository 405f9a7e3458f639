#pragma once
// A 128-bit unsigned integer in two 64-bit words: just the operations exact
// extended arithmetic needs. Where the compiler has `unsigned __int128` the
// multiply and divide use it; elsewhere (32-bit targets), or with
// SPHERE_PORTABLE_WIDE defined, plain 64-bit word arithmetic does the same.
#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(SPHERE_PORTABLE_WIDE)
#define SPHERE_NATIVE_WIDE 1
#else
#define SPHERE_NATIVE_WIDE 0
#endif

namespace runtime {

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;

  constexpr bool IsZero() const { return (hi | lo) == 0; }
  // Number of significant bits; 0 for zero.
  constexpr int BitLength() const {
    return hi != 0 ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(lo);
  }
  friend constexpr bool operator==(U128 a, U128 b) = default;
};

// a << n, for 0 <= n < 128; bits shifted out are lost.
constexpr U128 ShiftLeft(U128 a, int n) {
  if (n == 0) return a;
  if (n >= 64) return {a.lo << (n - 64), 0};
  return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

// a >> n, for 0 <= n < 128.
constexpr U128 ShiftRight(U128 a, int n) {
  if (n == 0) return a;
  if (n >= 64) return {0, a.hi >> (n - 64)};
  return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

// Whether any of the lowest n bits of a is set, for 0 <= n <= 128.
constexpr bool AnyLowBits(U128 a, int n) {
  if (n <= 0) return false;
  if (n >= 128) return !a.IsZero();
  if (n >= 64) return a.lo != 0 || (n > 64 && (a.hi << (128 - n)) != 0);
  return (a.lo << (64 - n)) != 0;
}

// Wraps around at 2^128.
constexpr U128 Add(U128 a, U128 b) {
  const std::uint64_t lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

// a - b, for a >= b.
constexpr U128 Subtract(U128 a, U128 b) {
  return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

constexpr bool Less(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

// The full product of two 64-bit words.
constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) {
#if SPHERE_NATIVE_WIDE
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  // Four 32x32 products; the middle sum cannot overflow 64 bits with its carries split off.
  const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
#endif
}

// Quotient and remainder of n / d, for d != 0.
struct U128Division {
  U128 quotient;
  std::uint64_t remainder;
};
constexpr U128Division Divide(U128 n, std::uint64_t d) {
#if SPHERE_NATIVE_WIDE
  const unsigned __int128 wide = (static_cast<unsigned __int128>(n.hi) << 64) | n.lo;
  const unsigned __int128 q = wide / d;
  return {{static_cast<std::uint64_t>(q >> 64), static_cast<std::uint64_t>(q)}, static_cast<std::uint64_t>(wide % d)};
#else
  // The high word divides directly; the low word one bit at a time, the
  // running remainder staying below d (its 65th bit kept in `carry`).
  U128Division r{{n.hi / d, 0}, n.hi % d};
  for (int bit = 63; bit >= 0; --bit) {
    const bool carry = (r.remainder >> 63) != 0;
    r.remainder = (r.remainder << 1) | ((n.lo >> bit) & 1);
    if (carry || r.remainder >= d) {
      r.remainder -= d;
      r.quotient.lo |= std::uint64_t{1} << bit;
    }
  }
  return r;
#endif
}

}  // namespace runtime
