#include "platform/runtime/arithmetic/fpu_environment.h"

#include <gtest/gtest.h>

#include "c_locale_oracle.h"
#include "platform/runtime/conversions/text_to_float.h"

namespace {

using runtime::X87ControlWord;

// Whatever precision or rounding was set before, the environment is restored;
// the exception masks are left alone. The software arithmetic gives the same
// results under any control word.
TEST(FloatingPointEnvironment, SetsPrecisionAndRoundingOnly) {
  const runtime::Extended tenth = testing_support::CLocaleStrtold("0.1");
  const std::uint16_t original = X87ControlWord();
  const auto disturbed = static_cast<std::uint16_t>((original & ~0x0F00) | 0x0200 | 0x0C00);  // 53 bits, truncate
  runtime::SetX87ControlWord(disturbed);
  volatile long double one = 1;
  EXPECT_NE(one / 10, 0.1L);  // the wrong environment shows in the hardware's results
  EXPECT_EQ(runtime::TryTextToFloat("0,1", ','), tenth);  // but not in ours

  runtime::SetFloatingPointEnvironment();
  const std::uint16_t word = X87ControlWord();
  EXPECT_EQ(word & runtime::kPrecisionMask, runtime::kPrecision64);
  EXPECT_EQ(word & runtime::kRoundingMask, runtime::kRoundToNearest);
  EXPECT_EQ(word & 0x3F, original & 0x3F);  // exception masks unchanged
  EXPECT_EQ(one / 10, 0.1L);
}

}  // namespace
