#pragma once
// The processor's floating-point environment. The extended arithmetic is done
// in software and depends on none of it; only the x87, where there is one,
// is set up the way its own extended arithmetic (the check against the
// hardware, and any long double) expects.
#include <cstdint>

namespace runtime {

#if defined(__x86_64__) || defined(__i386__)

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

inline void SetX87ControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

// Sets 64-bit precision and rounding to nearest (ties to even). Exception
// masks stay as they are: the effects of the faults the program reports are
// modelled with explicit checks instead.
inline void SetFloatingPointEnvironment() {
  const std::uint16_t word = X87ControlWord();
  SetX87ControlWord(static_cast<std::uint16_t>((word & ~(kPrecisionMask | kRoundingMask)) | kPrecision64 | kRoundToNearest));
}

#else

// No x87: nothing to set.
inline void SetFloatingPointEnvironment() {}

#endif

}  // namespace runtime
