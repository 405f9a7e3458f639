// The software extended type on values whose rounding is known by hand; the
// same checks hold at compile time, which the constants rely on.
#include "platform/runtime/arithmetic/soft_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

namespace {

using runtime::SoftExtended;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr SoftExtended Parts(std::uint16_t biased, std::uint64_t significand) {
  return SoftExtended::FromParts(false, biased, significand);
}
constexpr SoftExtended kOne = SoftExtended::FromInteger(1);
constexpr SoftExtended kHalf = Parts(16382, kTop);
constexpr SoftExtended kTiny = SoftExtended::DenormMin();

// 4/3 = 1.0101...b: the 65th bit and those after it round the 64th up.
static_assert(SoftExtended::FromInteger(4) / SoftExtended::FromInteger(3) == Parts(16383, 0xAAAAAAAAAAAAAAAB));
static_assert(SoftExtended::FromDouble(0.5) * SoftExtended::FromInteger(3) == SoftExtended::FromDouble(1.5));

struct Row {
  const char* what;
  SoftExtended got;
  SoftExtended want;
};

TEST(SoftExtended, RoundingByHand) {
  constexpr SoftExtended kAllOnes = Parts(16383 + 63, ~std::uint64_t{0});  // 2^64 - 1
  const Row rows[] = {
      // (2^64-1)^2 = (2^64 - 2) * 2^64 + 1: the 1 lies far below half a unit
      {"(2^64-1)^2", kAllOnes * kAllOnes, Parts(16383 + 127, ~std::uint64_t{0} - 1)},
      {"2^64 - 1 + 1/2 (tie, even is 2^64)", kAllOnes + kHalf, Parts(16383 + 64, kTop)},
      {"2^64 - 2 + 1/2 (tie, even is 2^64 - 2)", (kAllOnes - kOne) + kHalf, kAllOnes - kOne},
      {"least denormal / 2 (tie, even is 0)", kTiny * kHalf, SoftExtended()},
      {"least denormal * 3/2 (tie, even is 2)", kTiny * SoftExtended::FromDouble(1.5), Parts(0, 2)},
      {"least normal - least denormal", Parts(1, kTop) - kTiny, Parts(0, kTop - 1)},
      {"largest * 2 overflows", SoftExtended::Max() * SoftExtended::FromInteger(2), SoftExtended::Infinity()},
      {"1 - 1 is +0", kOne - kOne, SoftExtended()},
      {"1 + 2^-64 (tie, even is 1)", kOne + Parts(16383 - 64, kTop), kOne},
      {"1 + 3 * 2^-65 rounds up", kOne + Parts(16383 - 64, 3 * (kTop >> 1)), Parts(16383, kTop + 1)},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_TRUE((-(kTiny * kHalf)).IsZero());
  EXPECT_TRUE((SoftExtended::Zero(true) * kOne).IsNegative());  // -0 keeps its sign
}

TEST(SoftExtended, ComparisonsAndSign) {
  EXPECT_EQ(SoftExtended::Zero(true), SoftExtended());
  EXPECT_LT(-kOne, SoftExtended::Zero(true));
  EXPECT_LT(kTiny, kHalf);
  EXPECT_GT(-kTiny, -kHalf);
  EXPECT_LT(SoftExtended::Max(), SoftExtended::Infinity());
  EXPECT_TRUE((-kOne).IsNegative());
}

TEST(SoftExtended, StoresAndIntegers) {
  EXPECT_EQ(SoftExtended(DBL_TRUE_MIN).ToDouble().value, DBL_TRUE_MIN);
  EXPECT_EQ((SoftExtended(DBL_TRUE_MIN) * kHalf).ToDouble().value, 0.0);
  EXPECT_TRUE((SoftExtended(DBL_MAX) * SoftExtended::FromInteger(2)).ToDouble().overflow);
  EXPECT_EQ((SoftExtended(2.5)).RoundToInteger(), 2);
  EXPECT_EQ((SoftExtended(-3.5)).RoundToInteger(), -4);
}

// Halves go to the even neighbour, on both sides of zero and where the
// integer part is as long as the significand allows.
TEST(SoftExtended, RoundToIntegerTiesToEven) {
  struct IntegerRow {
    SoftExtended in;
    std::int64_t out;
  };
  const IntegerRow rows[] = {
      {0, 0},     {0.5, 0},   {1.5, 2},          {2.5, 2},  {-2.5, -2}, {0.5000000001, 1},
      {-0.49, 0}, {3.25, 3},  {1e-300, 0},       {SoftExtended::DenormMin(), 0},
      {SoftExtended::FromInteger(1ULL << 62) + 0.5, std::int64_t{1} << 62},
      {SoftExtended::FromInteger((1ULL << 62) + 1) + 0.5, (std::int64_t{1} << 62) + 2},
      {-SoftExtended::FromInteger(9223372036854775807ULL), -9223372036854775807LL},
  };
  for (const IntegerRow& r : rows) EXPECT_EQ(r.in.RoundToInteger(), r.out) << testing::PrintToString(r.in);
}

}  // namespace
