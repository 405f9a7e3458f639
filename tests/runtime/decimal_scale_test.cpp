#include "platform/runtime/decimal_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "c_locale_oracle.h"

namespace {

using runtime::Extended;
using runtime::ScaleByPowerOfTen;
using testing_support::CLocaleStrtold;

// An integer below 2^64 is exact in extended, so M * 10^k rounded once is what
// a correctly rounding strtold makes of "Me k".
void ExpectMatchesOracle(std::uint64_t m, std::int64_t k) {
  const std::string text = std::to_string(m) + "e" + std::to_string(k);
  const Extended expected = CLocaleStrtold(text);
  const Extended actual = ScaleByPowerOfTen(static_cast<Extended>(m), k);
  EXPECT_TRUE(actual == expected || (std::isinf(actual) && std::isinf(expected)))
      << text << ": got " << static_cast<double>(actual) << ", want " << static_cast<double>(expected);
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
  EXPECT_TRUE(std::isinf(ScaleByPowerOfTen(1, 100000)));
  EXPECT_EQ(ScaleByPowerOfTen(std::numeric_limits<Extended>::max(), -100000), 0);
  EXPECT_TRUE(std::isinf(ScaleByPowerOfTen(std::numeric_limits<Extended>::denorm_min(), 9884)));
}

}  // namespace

namespace {

// The two-power shortcut must give the same integer as rounding the exactly
// scaled value, wherever it is taken.
TEST(ScaledToInteger, MatchesTheExactPathAcrossTwoPowerScales) {
  std::mt19937_64 rng(60);
  int compared = 0;
  for (int i = 0; i < 50000; ++i) {
    const std::int64_t k = static_cast<std::int64_t>(rng() % 27 + 28) * (rng() % 2 == 0 ? 1 : -1);
    // Results between 2^40 and 2^60: x = result / 10^k, with a random significand.
    const int resultBits = static_cast<int>(rng() % 20) + 40;
    const Extended x = std::ldexp(static_cast<Extended>(rng() | (1ULL << 63)), resultBits - 64) /
                       std::pow(10.0L, static_cast<Extended>(k));
    const Extended exact = runtime::ScaleByPowerOfTenSlowly(x, k);
    if (exact >= 0x1p60L) continue;
    ++compared;
    EXPECT_EQ(runtime::ScaledToInteger(runtime::BinaryOf(x), k), static_cast<std::uint64_t>(runtime::RoundToInteger(exact))) << std::hexfloat << x << " k=" << k;
  }
  EXPECT_GT(compared, 45000);
}

}  // namespace
