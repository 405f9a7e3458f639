#include "platform/runtime/conversions/decimal_scale.h"
#include "platform/runtime/conversions/leading_digits.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/runtime/at_least_power_of_ten.h"
#include "tests/runtime/c_locale_oracle.h"

namespace {

using runtime::Extended;
using runtime::ScaleByPowerOfTen;
using testing_support::CLocaleStrtold;

// An integer below 2^64 is exact in extended, so M * 10^k rounded once is what
// a correctly rounding strtold makes of "Me k".
void ExpectMatchesOracle(std::uint64_t m, std::int64_t k) {
  const std::string text = std::to_string(m) + "e" + std::to_string(k);
  const Extended expected = CLocaleStrtold(text);
  EXPECT_EQ(ScaleByPowerOfTen(Extended::FromInteger(m), k), expected) << text;
}

TEST(ScaleByPowerOfTen, Boundaries) {
  struct Row {
    std::uint64_t m;
    std::int64_t k;
  };
  const Row rows[] = {
      {1, 0},     {1, 27},    {1, 28},     {1, -27},       {1, -28},  {3, -1},    {1, 4932},
      {1, 4933},  {118, 4930}, {119, 4930}, {1, -4931},     {1, -4932}, {1, -4940}, {36, -4952},
      {37, -4952}, {1, -4952}, {18446744073709551615ULL, -4970}, {18446744073709551615ULL, 4913},
      {18446744073709551615ULL, 4912}, {5, -4952}, {1, -9000}, {1, 9000},
  };
  for (const Row& r : rows) ExpectMatchesOracle(r.m, r.k);
}

TEST(ScaleByPowerOfTen, RandomSweepAgainstStrtold) {
  std::mt19937_64 rng(20261215);
  std::uniform_int_distribution<std::int64_t> scale(-5000, 5000);
  for (int i = 0; i < 20000; ++i) {
    const int bits = static_cast<int>(rng() % 64) + 1;
    const std::uint64_t m = (rng() >> (64 - bits)) | 1;
    ExpectMatchesOracle(m, scale(rng));
  }
}

TEST(ScaleByPowerOfTen, ZeroStaysZeroAndExtremesSaturate) {
  EXPECT_EQ(ScaleByPowerOfTen(0, 100000), 0);
  EXPECT_TRUE(ScaleByPowerOfTen(1, 100000).IsInfinite());
  EXPECT_EQ(ScaleByPowerOfTen(Extended::Max(), -100000), 0);
  EXPECT_TRUE(ScaleByPowerOfTen(Extended::DenormMin(), 9884).IsInfinite());
}

}  // namespace

namespace {

// The integer of a scale is the scaled value rounded once more, whichever path the scale takes.
TEST(ScaledToInteger, EighteenDigitsAcrossPaths) {
  struct Row {
    const char* value;
    std::int64_t k;
    std::uint64_t digits;
  };
  const Row rows[] = {
      {"4.18666666666666666694", 17, 418666666666666667},
      {"4.18666666666666666694e-9", 26, 418666666666666667},
      {"4.18666666666666666694e-20", 37, 418666666666666667},
      {"4.18666666666666666694e30", -13, 418666666666666667},
      {"4.18666666666666666694e300", -283, 418666666666666667},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(runtime::ScaledToInteger(runtime::BinaryOf(CLocaleStrtold(r.value)), r.k), r.digits) << r.value;
  }
}

}  // namespace

namespace {

// The printing's first guess at floor(log10 x) is that or one less, never
// more: on every binary exponent of the range (significands 1, just below 2
// and random), and on either side of every power of ten the range holds.
TEST(DecimalExponentEstimate, AtMostOneBelowNeverAbove) {
  using testing_support::AtLeastPowerOfTen;
  using runtime::BinaryNumber;
  const auto check = [](BinaryNumber x) {
    const std::int64_t guess = runtime::detail::DecimalExponentEstimate(x);
    ASSERT_TRUE(AtLeastPowerOfTen(x, guess)) << x.significand << " * 2^" << x.exponent;
    ASSERT_FALSE(AtLeastPowerOfTen(x, guess + 2)) << x.significand << " * 2^" << x.exponent;
  };
  std::mt19937_64 rng(19);
  for (std::int64_t e = -16445 - 63; e <= 16383 - 63; ++e) {
    check({std::uint64_t{1} << 63, e});
    check({~std::uint64_t{0}, e});
    check({rng() | std::uint64_t{1} << 63, e});
  }
  for (std::int64_t j = -4950; j <= 4931; ++j) {
    const BinaryNumber power = runtime::BinaryOf(ScaleByPowerOfTen(Extended::FromInteger(1), j));
    check(power);
    if (power.significand != ~std::uint64_t{0}) check({power.significand + 1, power.exponent});
    if (power.significand != std::uint64_t{1} << 63) check({power.significand - 1, power.exponent});
  }
}

}  // namespace
