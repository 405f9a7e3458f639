#pragma once
// The processor's floating-point environment the arithmetic relies on.
#include <cstdint>

namespace runtime {

// x87 control word fields: precision control (bits 8-9) and rounding control (bits 10-11).
inline constexpr std::uint16_t kPrecisionMask = 0x0300;
inline constexpr std::uint16_t kPrecision64 = 0x0300;  // 64-bit significand
inline constexpr std::uint16_t kRoundingMask = 0x0C00;
inline constexpr std::uint16_t kRoundToNearest = 0x0000;

inline std::uint16_t X87ControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

// Sets 64-bit precision and rounding to nearest (ties to even), as every
// result here assumes. Exception masks stay as they are: the effects of the
// faults the program reports are modelled with explicit checks instead.
inline void SetFloatingPointEnvironment() {
  std::uint16_t word = X87ControlWord();
  word = static_cast<std::uint16_t>((word & ~(kPrecisionMask | kRoundingMask)) | kPrecision64 | kRoundToNearest);
  asm volatile("fldcw %0" : : "m"(word));
}

}  // namespace runtime
