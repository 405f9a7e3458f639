#include "platform/runtime/arithmetic/double_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <limits>
#include <optional>

#include "c_locale_oracle.h"
#include "platform/runtime/text/exceptions.h"
#include "tests/runtime/conversions_for_tests.h"

namespace {

using runtime::Extended;
using testing_conversions::StoreDouble;
using testing_support::CLocaleStrtold;
using testing_support::NextDown;

// Half a unit in the last place above the largest double: from there on the
// nearest double would be infinity.
const Extended kOverflowStart = Extended(DBL_MAX) + std::ldexp(1.0, 1023 - 53);

TEST(StoreDouble, RoundsToNearestDouble) {
  struct Row {
    Extended in;
    double out;
  };
  const Row rows[] = {
      {1, 1},
      {CLocaleStrtold("0.1"), 0.1},
      {CLocaleStrtold("-0.1"), -0.1},
      {CLocaleStrtold("1.00000000000000011102230246251565404"), 1},  // just below the tie above 1
      {Extended(1) + std::ldexp(1.0, -53), 1},                            // the tie itself: even
      {Extended(1) + std::ldexp(3.0, -53), 1 + std::ldexp(1.0, -51)},   // a tie up to even
      {DBL_MAX, DBL_MAX},
      {NextDown(kOverflowStart), DBL_MAX},
      {-NextDown(kOverflowStart), -DBL_MAX},
      {CLocaleStrtold("1e-320"), 1e-320},             // a denormal, no error
      {Extended(DBL_TRUE_MIN) * 0.5, 0},              // a tie to even: zero
      {Extended(DBL_TRUE_MIN) * 1.5, 2 * DBL_TRUE_MIN},  // a tie to even: up
      {CLocaleStrtold("2.4703282292062327208e-324"), 0},             // just below half the least denormal
      {CLocaleStrtold("2.470328229206232721104e-324"), DBL_TRUE_MIN},  // just above it
      {Extended(DBL_TRUE_MIN) * CLocaleStrtold("0.50001"), DBL_TRUE_MIN},
      {CLocaleStrtold("1e-400"), 0},
      {CLocaleStrtold("-1e-400"), -0.0},
  };
  for (const Row& r : rows) {
    const double stored = StoreDouble(r.in);
    EXPECT_EQ(stored, r.out) << testing::PrintToString(r.in);
    EXPECT_EQ(std::signbit(stored), std::signbit(r.out));
  }
}

TEST(StoreDouble, BeyondTheDoubleRangeOverflows) {
  const Extended rows[] = {kOverflowStart, -kOverflowStart, CLocaleStrtold("1e309"), CLocaleStrtold("-1e400"),
                           Extended::Max()};
  for (const Extended v : rows) {
    try {
      StoreDouble(v);
      ADD_FAILURE() << "no overflow for " << testing::PrintToString(v);
    } catch (const runtime::EOverflow& e) {
      EXPECT_EQ(e.Message(), "Floating point overflow");
    }
  }
}

// The store into a variable: the same double as the optional one where it
// fits, and the variable left as it was where the store overflows.
TEST(StoreDouble, IntoAVariable) {
  const Extended rows[] = {Extended(1.5), CLocaleStrtold("4.18666666666666666694"), NextDown(kOverflowStart),
                           CLocaleStrtold("1e-400"), CLocaleStrtold("-2.5e-310"), Extended::Zero(true),
                           Extended::Infinity(), kOverflowStart, -kOverflowStart, Extended::Max()};
  for (const Extended v : rows) {
    double variable = 7.0;
    const std::optional<double> stored = runtime::TryStoreDouble(v);
    EXPECT_EQ(runtime::TryStoreDouble(v, variable), stored.has_value()) << testing::PrintToString(v);
    if (stored) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(variable), std::bit_cast<std::uint64_t>(*stored));
    } else {
      EXPECT_EQ(variable, 7.0);
    }
  }
}

}  // namespace
