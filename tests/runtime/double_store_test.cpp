#include "platform/runtime/double_store.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "platform/runtime/exceptions.h"

namespace {

using runtime::Extended;
using runtime::StoreDouble;

// Half a unit in the last place above the largest double: from there on the
// nearest double would be infinity.
const Extended kOverflowStart = static_cast<Extended>(DBL_MAX) + std::ldexp(1.0L, 1023 - 53);

TEST(StoreDouble, RoundsToNearestDouble) {
  struct Row {
    Extended in;
    double out;
  };
  const Row rows[] = {
      {1, 1},
      {0.1L, 0.1},
      {-0.1L, -0.1},
      {DBL_MAX, DBL_MAX},
      {std::nextafter(kOverflowStart, 0.0L), DBL_MAX},
      {-std::nextafter(kOverflowStart, 0.0L), -DBL_MAX},
      {1e-320L, 1e-320},               // a denormal, no error
      {DBL_TRUE_MIN / 2.0L, 0},        // a tie to even: zero
      {DBL_TRUE_MIN * 0.50001L, DBL_TRUE_MIN},
      {1e-400L, 0},
      {-1e-400L, -0.0},
  };
  for (const Row& r : rows) {
    const double stored = StoreDouble(r.in);
    EXPECT_EQ(stored, r.out) << static_cast<double>(r.in);
    EXPECT_EQ(std::signbit(stored), std::signbit(r.out));
  }
}

TEST(StoreDouble, BeyondTheDoubleRangeOverflows) {
  const Extended rows[] = {kOverflowStart, -kOverflowStart, 1e309L, -1e400L, LDBL_MAX};
  for (const Extended v : rows) {
    try {
      StoreDouble(v);
      ADD_FAILURE() << "no overflow for " << static_cast<double>(v / 1e300L) << "e300";
    } catch (const runtime::EOverflow& e) {
      EXPECT_EQ(e.Message(), "Floating point overflow");
    }
  }
}

}  // namespace
