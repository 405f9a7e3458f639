#pragma once
// A finite nonzero value as a 64-bit integer times a power of two: the form
// the conversions compute on, whatever the extended type behind it.
#include <bit>
#include <cstdint>

namespace runtime {

// significand * 2^exponent, the significand's top bit set.
struct BinaryNumber {
  std::uint64_t significand;
  std::int64_t exponent;
};

// The magnitude of a finite nonzero extended value, denormals normalised.
template <class E>
constexpr BinaryNumber BinaryOf(E x) {
  const int shift = std::countl_zero(x.Significand());
  return {x.Significand() << shift, x.LeastBitExponent() - shift};
}

}  // namespace runtime
