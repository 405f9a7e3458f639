// The fast conversions against the exact path, on seeded inputs from every
// region where the fast decision could go wrong: scales whose table entry is
// truncated, exact quotients, ties, results at the ends of the range and
// among the denormals, sums beyond 64 bits; and for the text of numbers,
// doubles and extended values of every magnitude, 15-digit ties, carries to a
// new power of ten. Every result must be the same, bit for bit and byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "c_locale_oracle.h"
#include "platform/runtime/arithmetic/wide_integer.h"
#include "platform/runtime/conversions/decimal_scale.h"
#include "platform/runtime/conversions/float_to_text.h"
#include "platform/runtime/conversions/text_to_float.h"
#include "tests/runtime/conversions_for_tests.h"

namespace {

using runtime::Extended;

// DIFFERENTIAL_SHARE=n runs one input in n: the sanitizer and emulated builds set 10.
const int kShare = [] {
  const char* share = std::getenv("DIFFERENTIAL_SHARE");
  return share != nullptr && std::atoi(share) > 0 ? std::atoi(share) : 1;
}();

bool SameBits(Extended a, Extended b) {
  return a.IsNegative() == b.IsNegative() && a.BiasedExponent() == b.BiasedExponent() &&
         a.Significand() == b.Significand();
}

// A nonzero w with a random number of significant bits.
std::uint64_t RandomSignificand(std::mt19937_64& rng) {
  const int bits = static_cast<int>(rng() % 64) + 1;
  return (rng() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
}

std::int64_t Uniform(std::mt19937_64& rng, std::int64_t least, std::int64_t greatest) {
  return least + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(greatest - least + 1));
}

std::uint64_t PowerOfFive(std::int64_t n) {
  std::uint64_t p = 1;
  for (std::int64_t i = 0; i < n; ++i) p *= 5;
  return p;
}

// Counts the inputs that differ, and shows the first few.
class Differences {
 public:
  void Scale(std::uint64_t w, std::int64_t k) {
    const Extended exact = runtime::ScaleByPowerOfTenSlowly(Extended::FromInteger(w), k);
    Check(SameBits(runtime::ScaleIntegerByPowerOfTen(w, k), exact), std::to_string(w) + "e" + std::to_string(k));
  }
  void Scale(Extended x, std::int64_t k) {
    const Extended exact = runtime::ScaleByPowerOfTenSlowly(x, k);
    Check(SameBits(runtime::ScaleByPowerOfTen(x, k), exact), testing::PrintToString(x) + " * 10^" + std::to_string(k));
  }
  void Text(Extended x);
  ~Differences() { EXPECT_EQ(count_, 0) << "inputs whose results differ"; }

 private:
  void Check(bool same, const std::string& input) {
    if (same) return;
    if (++count_ <= 10) ADD_FAILURE() << "differs: " << input;
  }
  int count_ = 0;
};

// The text of x as the general format describes it, from the exact path alone:
// 18 digits from the exactly scaled and rounded value, 15 kept on the 16th.
std::string ReferenceText(Extended x, char separator) {
  if (x.IsZero()) return "0";
  // floor(log10 x) is this or one less; starting above keeps the digits below 2^63.
  int exponent = static_cast<int>(std::floor(x.BinaryExponent() * 0.30102999566398119521)) + 1;
  std::int64_t digits;
  for (;;) {
    digits = runtime::ScaleByPowerOfTenSlowly(x, 17 - exponent).RoundToInteger();
    if (digits >= 1'000'000'000'000'000'000) {
      ++exponent;
    } else if (digits < 100'000'000'000'000'000) {
      --exponent;
    } else {
      break;
    }
  }
  std::int64_t fifteen = digits / 1000 + (digits % 1000 >= 500 ? 1 : 0);
  if (fifteen == 1'000'000'000'000'000) {
    fifteen /= 10;
    ++exponent;
  }
  std::string significant = std::to_string(fifteen);
  while (significant.back() == '0') significant.pop_back();
  // Appended piece by piece: gcc 12 at -O3 warns falsely (-Wrestrict) inside
  // chains of std::string operator+.
  std::string text;
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      text += '0';
      text += separator;
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += significant;
    } else {
      const auto integerDigits = static_cast<std::size_t>(exponent + 1);
      if (significant.size() <= integerDigits) {
        text = significant;
        text.append(integerDigits - significant.size(), '0');
      } else {
        text.append(significant, 0, integerDigits);
        text += separator;
        text.append(significant, integerDigits);
      }
    }
  } else {
    text += significant.front();
    if (significant.size() > 1) {
      text += separator;
      text.append(significant, 1);
    }
    text += 'E';
    text += std::to_string(exponent);
  }
  return text;
}

void Differences::Text(Extended x) {
  Check(testing_conversions::FloatToText(x, ',') == ReferenceText(x, ','), testing::PrintToString(x));
}

TEST(ScaleDifferential, AnyScaleOfTheExtendedRange) {
  std::mt19937_64 rng(101);
  Differences d;
  for (int i = 0; i < 150'000 / kShare; ++i) d.Scale(RandomSignificand(rng), Uniform(rng, -4990, 4990));
}

TEST(ScaleDifferential, ExactPowersOfFiveAndTheirNeighbours) {
  std::mt19937_64 rng(102);
  Differences d;
  for (int i = 0; i < 600'000 / kShare; ++i) d.Scale(RandomSignificand(rng), Uniform(rng, -60, 60));
}

// w a multiple of 5^n, and one either side: exactly representable quotients
// and values a hair away from them.
TEST(ScaleDifferential, ExactQuotients) {
  std::mt19937_64 rng(103);
  Differences d;
  for (int i = 0; i < 300'000 / kShare; ++i) {
    const std::int64_t n = Uniform(rng, 1, 27);
    const std::uint64_t multiple = (rng() % (~std::uint64_t{0} / PowerOfFive(n)) + 1) * PowerOfFive(n);
    for (const std::uint64_t w : {multiple - 1, multiple, multiple + 1}) d.Scale(w, -n);
  }
}

// w / 5^n as close to halfway between two extended values as a quotient by 5^n
// comes: w * 2^t = (5^n + 1) / 2 or (5^n - 1) / 2 modulo 5^n, for every t, so
// that for the t that puts the rounding bit there the rest is half plus or minus
// 1 / (2 * 5^n). For n near 27 that is within the products' margin of error,
// and only the exact path can tell.
// a * b modulo m on two words (32-bit targets have no 128-bit integer).
std::uint64_t MultiplyModulo(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  return runtime::Divide(runtime::Multiply(a, b), m).remainder;
}

TEST(ScaleDifferential, QuotientsNextToHalfway) {
  std::mt19937_64 rng(107);
  Differences d;
  for (std::int64_t n = 20; n <= 27; ++n) {
    const std::uint64_t five = PowerOfFive(n);
    const std::uint64_t halfInverse = (five + 1) / 2;  // 2 * halfInverse = 1 modulo 5^n
    std::uint64_t inverse = 1;                          // of 2^t modulo 5^n
    for (int t = 0; t < 128; ++t, inverse = MultiplyModulo(inverse, halfInverse, five)) {
      for (const std::uint64_t target : {(five + 1) / 2, (five - 1) / 2}) {
        const std::uint64_t w0 = MultiplyModulo(target, inverse, five);
        for (int j = 0; j < 8 / kShare + 1; ++j) {
          const std::uint64_t w = w0 + (rng() % (~std::uint64_t{0} / five)) * five;
          for (const std::uint64_t v : {w - 1, w, w + 1}) d.Scale(v, -n);
        }
      }
    }
  }
}

// w * 5^k an odd number of 65 bits times a power of two: exactly halfway
// between two extended values; then its neighbours.
TEST(ScaleDifferential, TiesAndNearTies) {
  std::mt19937_64 rng(104);
  Differences d;
  for (int i = 0; i < 200'000 / kShare; ++i) {
    const std::int64_t k = Uniform(rng, 1, 27);
    const std::uint64_t five = PowerOfFive(k);
    // An odd 65-bit multiple of 5^k: 2^64 + r with r chosen so that 5^k divides it.
    // 2^64 - five is the 64-bit word 0 - five.
    runtime::U128 n{1, rng() % (std::uint64_t{0} - five)};
    n = runtime::Subtract(n, {0, runtime::Divide(n, five).remainder});
    if (n.lo % 2 == 0) n = runtime::Add(n, {0, five});  // five is odd: the next multiple is odd
    const std::uint64_t w = runtime::Divide(n, five).quotient.lo;
    const int shift = static_cast<int>(rng() % 4);  // the same tie with trailing zeros in w
    if (w >> (64 - shift - 1) != 0 && shift > 0) continue;
    for (const std::uint64_t v : {w - 1, w, w + 1}) d.Scale(v << shift, k);
  }
}

// Results crossing into the denormals, and beyond the largest extended value.
TEST(ScaleDifferential, EndsOfTheRange) {
  std::mt19937_64 rng(105);
  Differences d;
  for (int i = 0; i < 40'000 / kShare; ++i) d.Scale(RandomSignificand(rng), Uniform(rng, -4972, -4925));
  for (int i = 0; i < 40'000 / kShare; ++i) d.Scale(RandomSignificand(rng), Uniform(rng, 4900, 4935));
  // 1.18973149535723176502e4932 is the largest extended value.
  for (const std::uint64_t w : {118973149535723176ULL, 118973149535723177ULL, 1189731495357231765ULL,
                                1189731495357231766ULL})
    for (std::int64_t k = 4913; k <= 4916; ++k) d.Scale(w, k);
}

// Sums of more than 19 digits are extended values of any size.
TEST(ScaleDifferential, WideSums) {
  std::mt19937_64 rng(106);
  Differences d;
  for (int i = 0; i < 60'000 / kShare; ++i) {
    const auto exponent = static_cast<std::uint16_t>(Uniform(rng, 16383 + 64, 16383 + 16380));
    const Extended x = Extended::FromParts(false, exponent, rng() | (std::uint64_t{1} << 63));
    const std::int64_t magnitude = (exponent - 16383) * 30103 / 100000;  // about log10 x
    d.Scale(x, Uniform(rng, -magnitude - 4950, 4932 - magnitude + 2));
  }
}

TEST(TextDifferential, DoublesOfEveryMagnitude) {
  std::mt19937_64 rng(201);
  Differences d;
  for (int i = 0; i < 400'000 / kShare; ++i) {
    const std::uint64_t bits = rng() & 0x7FEF'FFFF'FFFF'FFFF;  // finite and positive, denormals included
    d.Text(Extended::FromDouble(std::bit_cast<double>(bits)));
  }
}

TEST(TextDifferential, ExtendedValuesOfEveryMagnitude) {
  std::mt19937_64 rng(202);
  Differences d;
  for (int i = 0; i < 60'000 / kShare; ++i) {
    const auto exponent = static_cast<std::uint16_t>(rng() % 0x7FFF);
    const std::uint64_t significand = exponent == 0 ? rng() >> (rng() % 64) : rng() | (std::uint64_t{1} << 63);
    if (significand != 0) d.Text(Extended::FromParts(false, exponent, significand));
  }
}

// Doubles near a 16th digit of 5, near 10^n - 1/2 (a carry to a new power of
// ten), and the program's own volumes and surfaces.
TEST(TextDifferential, RoundingEdgesAndResults) {
  std::mt19937_64 rng(203);
  Differences d;
  for (int i = 0; i < 200'000 / kShare; ++i) {
    const std::string digits = std::to_string(100'000'000'000'000 + rng() % 900'000'000'000'000);
    const std::string sixteen = rng() % 4 == 0 ? "999999999999999" : digits;
    const std::string text = sixteen.substr(0, 1) + "." + sixteen.substr(1) + "5e" + std::to_string(Uniform(rng, -320, 308));
    const double near = testing_support::CLocaleStrtold(text).ToDouble().value;
    for (const double v : {std::nextafter(near, 0.0), near, std::nextafter(near, 2 * near)})
      if (v > 0 && v < 1.7e308) d.Text(Extended::FromDouble(v));
  }
  for (int i = 0; i < 100'000 / kShare; ++i) {
    const double r = std::bit_cast<double>(rng() % 0x4160'0000'0000'0000);  // below about 2^23
    const Extended v = Extended::FromDouble(r) * Extended::FromDouble(r) * Extended::FromDouble(r);
    d.Text(Extended::FromDouble(v.ToDouble().value));
  }
}

// The text conversion end to end, on texts whose digit sums stay exact.
TEST(TextToFloatDifferential, AgainstTheExactScale) {
  std::mt19937_64 rng(301);
  Differences d;
  for (int i = 0; i < 100'000 / kShare; ++i) {
    const std::uint64_t w = RandomSignificand(rng) % 10'000'000'000'000'000'000ULL;
    const std::int64_t k = Uniform(rng, -4960, 4950);
    const std::string text = std::to_string(w) + "e" + std::to_string(k);
    const auto parsed = runtime::TryTextToFloat(text, ',');
    const Extended exact = runtime::ScaleByPowerOfTenSlowly(Extended::FromInteger(w), k);
    if (exact.IsInfinite()) {
      EXPECT_FALSE(parsed.has_value()) << text;
    } else {
      ASSERT_TRUE(parsed.has_value()) << text;
      EXPECT_TRUE(SameBits(*parsed, exact)) << text;
    }
  }
}

}  // namespace
