#include "platform/runtime/fpu_environment.h"

#include <gtest/gtest.h>

#include "platform/runtime/text_to_float.h"

namespace {

using runtime::X87ControlWord;

// Whatever precision or rounding was set before, the environment is restored;
// the exception masks are left alone.
TEST(FloatingPointEnvironment, SetsPrecisionAndRoundingOnly) {
  const std::uint16_t original = X87ControlWord();
  const std::uint16_t disturbed = static_cast<std::uint16_t>((original & ~0x0F00) | 0x0200 | 0x0C00);  // 53 bits, truncate
  asm volatile("fldcw %0" : : "m"(disturbed));
  volatile long double one = 1;
  volatile long double three = 3;
  const long double disturbedThird = one / three;  // the wrong environment shows in the arithmetic

  runtime::SetFloatingPointEnvironment();
  const std::uint16_t word = X87ControlWord();
  EXPECT_EQ(word & runtime::kPrecisionMask, runtime::kPrecision64);
  EXPECT_EQ(word & runtime::kRoundingMask, runtime::kRoundToNearest);
  EXPECT_EQ(word & 0x3F, original & 0x3F);  // exception masks unchanged
  EXPECT_NE(disturbedThird, one / three);
  EXPECT_EQ(runtime::TryTextToFloat("0,1", ','), 0.1L);
}

}  // namespace
