#include "platform/runtime/conversions/float_to_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "c_locale_oracle.h"
#include "tests/runtime/conversions_for_tests.h"

namespace {

using runtime::Extended;
using testing_conversions::FloatToText;

struct Row {
  Extended value;
  const char* text;  // with ',' as the separator
};

TEST(FloatToText, FormattingBoundaries) {
  const Row rows[] = {
      {0, "0"},
      {1, "1"},
      {1256, "1256"},
      {0.785, "0,785"},
      {0.1, "0,1"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {0.0001, "0,0001"},
      {std::nextafter(0.0001, 0.0), "0,0001"},  // rounds to 0.0001 first, so stays fixed
      {0.00009999, "9,999E-5"},
      {0.00001, "1E-5"},
      {1.256e-5, "1,256E-5"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.5, "1E15"},  // rounds up to 10^15, so turns scientific
      {1e15, "1E15"},
      {123456789012345.67, "123456789012346"},
      {100000000000000.0, "100000000000000"},
      {1000000000000025.0, "1,00000000000003E15"},  // a 16th digit of 5 rounds away from zero
      {1000000000000015.0, "1,00000000000002E15"},
      {1000000000000024.75, "1,00000000000002E15"},  // only the 16th digit counts
      {9999999999999995.0, "1E16"},
      {1.5e300, "1,5E300"},
      {1e100, "1E100"},
      {DBL_MAX, "1,79769313486232E308"},
      {DBL_MIN, "2,2250738585072E-308"},
      {DBL_TRUE_MIN, "4,94065645841247E-324"},
      {1.5 * DBL_TRUE_MIN, "9,88131291682493E-324"},
      {-2.5, "-2,5"},
      {12.56, "12,56"},
      {4186.666666666667, "4186,66666666667"},
      {testing_support::CLocaleStrtold("1e4000"), "1E4000"},
      {testing_support::CLocaleStrtold("4.18666666666666666694"), "4,18666666666667"},
  };
  for (const Row& r : rows) EXPECT_EQ(FloatToText(r.value, ','), r.text) << testing::PrintToString(r.value);
  EXPECT_EQ(FloatToText(2.5, '.'), "2.5");
  EXPECT_EQ(FloatToText(1.5e300, '.'), "1.5E300");
}

// printf's "%.15g" rules pick the same notation and digits, apart from ties:
// it rounds the exact value half to even, we round half up on the 16th digit
// of 18 formed in extended. Cases near a tie are left out of the comparison.
std::string Reference(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  std::string s(buf, res.ptr);
  const auto e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mantissa = s.substr(0, e);
  const bool negative = s[e + 1] == '-';
  std::string digits = s.substr(e + 2);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  return mantissa + "E" + (negative ? "-" : "") + digits;
}

bool NearATie(double v) {
  char buf[80];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 40);
  const std::string s(buf, res.ptr);
  const std::string tail = s.substr(16, 10);  // digits 16 to 25 ("d.ddd...": digit n at index n)
  return tail.rfind("49", 0) == 0 || tail.rfind("50000", 0) == 0;
}

TEST(FloatToText, RandomDoublesAgainstGeneralFormat) {
  std::mt19937_64 rng(15);
  int compared = 0;
  for (int i = 0; i < 50000; ++i) {
    std::uint64_t bits = rng() & ~(1ULL << 63);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v) || v == 0 || NearATie(v)) continue;
    ++compared;
    EXPECT_EQ(FloatToText(v, '.'), Reference(v)) << std::hexfloat << v;
  }
  EXPECT_GT(compared, 40000);
}

// A double printed directly reads as its exact widening printed, over all
// kinds of doubles: random bit patterns (denormals, both signs), the edges of
// the range and of the fixed notation.
TEST(FloatToText, DoublesAsTheirWidening) {
  std::vector<double> values = {0.0,  -0.0,    1.0,     -1.0,     0.0001,   0.00009999999999999999, 1e15,
                                1e15 - 1, 999999999999999.9, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
                                -DBL_TRUE_MIN, HUGE_VAL, -HUGE_VAL, 4.1866666666666667, 12.56};
  std::mt19937_64 rng(16);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isnan(v)) values.push_back(v);
  }
  for (const double v : values) {
    for (const char separator : {',', '.'}) {
      char direct[runtime::kFloatTextCapacity];
      char widened[runtime::kFloatTextCapacity];
      const std::string got(direct, runtime::WriteDoubleText(v, separator, direct));
      const std::string want(widened, runtime::WriteFloatText(Extended::FromDouble(v), separator, widened));
      ASSERT_EQ(got, want) << std::hexfloat << v;
    }
  }
}

}  // namespace
