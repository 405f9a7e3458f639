// The software extended type against the x87 itself: every operation the
// program uses, over seeded random operands aimed at the edges (denormal and
// overflow boundaries of extended and of double, ties, long digit sums, scales
// around 10^27 and far beyond). A second run with the x87 rounding toward zero
// must find mismatches in every rounding operation, showing that the
// comparison can fail.
//
// EXTENDED_CHECK_OPERANDS sets the operands per operation (default 500000).
#include <gtest/gtest.h>

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "c_locale_oracle.h"
#include "platform/runtime/arithmetic/fpu_environment.h"
#include "platform/runtime/arithmetic/x87_extended.h"
#include "platform/runtime/conversions/decimal_scale.h"

namespace {

using runtime::Extended;
using testing_support::ExtendedOf;

// The same value on the x87, bit for bit.
long double LongDoubleOf(Extended x) { return runtime::X87Extended::FromSoft(x).Value(); }

// 10^k = 5^k * 2^k for 0 <= k <= 27, exact since 5^27 < 2^64.
Extended ExactPowerOfTen(int k) {
  static const std::array<Extended, 28> powers = [] {
    std::array<Extended, 28> p{};
    std::uint64_t fives = 1;
    for (std::size_t i = 0; i < p.size(); ++i, fives *= 5) {
      p[i] = Extended::FromInteger(fives) * Extended::FromInteger(std::uint64_t{1} << i);
    }
    return p;
  }();
  return powers[static_cast<std::size_t>(k)];
}

// Same bits, the sign of zero included.
bool Identical(Extended a, Extended b) {
  return a.IsNegative() == b.IsNegative() && a.BiasedExponent() == b.BiasedExponent() &&
         a.Significand() == b.Significand();
}

std::int64_t OperandCount() {
  const char* env = std::getenv("EXTENDED_CHECK_OPERANDS");
  return env != nullptr ? std::atoll(env) : 500000;
}

// Operands aimed at the edges.
class EdgeOperands {
 public:
  explicit EdgeOperands(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Bits() { return rng_(); }
  std::int64_t Uniform(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
  }
  bool Coin() { return (rng_() & 1) != 0; }

  // A normalised significand: random, short (so that products and sums fall
  // on ties), all ones, just above a power of two, or ending in a half.
  std::uint64_t Significand() {
    const std::uint64_t top = std::uint64_t{1} << 63;
    switch (rng_() % 6) {
      case 0:
        return top | (rng_() >> Uniform(1, 40) << Uniform(0, 30));
      case 1: {  // few significant bits
        const int bits = static_cast<int>(Uniform(1, 34));
        return top | ((rng_() >> (64 - bits)) << (63 - bits));
      }
      case 2:
        return ~std::uint64_t{0} - (rng_() & 0xF);
      case 3:
        return top + (rng_() & 0xF);
      case 4: {  // ...x1000...0 or ...x0111...1 at a random place: a tie for a narrower format
        const int at = static_cast<int>(Uniform(1, 62));
        const std::uint64_t high = (rng_() | top) >> at << at;
        const std::uint64_t half = std::uint64_t{1} << (at - 1);
        return Coin() ? high | half : high | (half - 1);
      }
      default:
        return top | rng_();
    }
  }

  // A finite non-zero value with floor(log2) = e, or a denormal where e is below -16382.
  Extended WithExponent(std::int64_t e, bool negative) {
    e = std::clamp<std::int64_t>(e, -16445, 16383);
    std::uint64_t significand = Significand();
    if (e < -16382) return Extended::FromParts(negative, 0, significand >> (-16382 - e));
    return Extended::FromParts(negative, static_cast<std::uint16_t>(e + 16383), significand);
  }

  Extended Any(bool allowNegative = true) {
    const bool negative = allowNegative && Coin();
    switch (rng_() % 4) {
      case 0:
        return WithExponent(Uniform(-16445, 16383), negative);
      case 1:
        return WithExponent(Uniform(-16450, -16370), negative);  // denormals and their edge
      case 2:
        return WithExponent(Uniform(16370, 16383), negative);  // near the top
      default:
        return WithExponent(Uniform(-200, 200), negative);
    }
  }

  // floor(log2) of a product's or quotient's result, aimed at where rounding
  // meets the range's edges.
  std::int64_t ResultExponent() {
    switch (rng_() % 4) {
      case 0:
        return Uniform(-16450, -16375);  // gradual underflow
      case 1:
        return Uniform(16375, 16386);  // overflow
      case 2:
        return Uniform(-1080, -1015);  // the double's denormals, for products stored later
      default:
        return Uniform(-3000, 3000);
    }
  }

 private:
  std::mt19937_64 rng_;
};

// Whether a mismatch fails the test (off while a fault is planted on purpose).
bool gMismatchesFail = true;

// Counts the operands where ours and the hardware disagree, failing on the first few.
struct Mismatches {
  std::int64_t count = 0;
  void Report(const std::string& what) {
    if (++count <= 5 && gMismatchesFail) ADD_FAILURE() << what;
  }
};

std::string Show(Extended x) { return testing::PrintToString(x); }

std::int64_t CheckProducts(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t ea = g.Uniform(-16445, 16383);
    const Extended a = g.Coin() ? g.Any() : g.WithExponent(ea, g.Coin());
    const Extended b = g.WithExponent(g.ResultExponent() - a.BinaryExponent(), g.Coin());
    const Extended ours = a * b;
    const Extended hardware = ExtendedOf(LongDoubleOf(a) * LongDoubleOf(b));
    if (!Identical(ours, hardware)) m.Report(Show(a) + " * " + Show(b) + " = " + Show(ours) + ", x87 " + Show(hardware));
  }
  return m.count;
}

// The unchecked products of normals (the sphere's powers), on normal operands
// whose products stay normal values a step inside the range (operator* meets
// the edges above).
std::int64_t CheckProductsOfNormals(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended a = g.WithExponent(g.Uniform(-16300, 16300), g.Coin());
    const std::int64_t productExponent = g.Coin() ? g.Uniform(-16380, 16381) : g.Uniform(-3300, 3300);
    const Extended b = g.WithExponent(productExponent - a.BinaryExponent(), g.Coin());
    const std::uint16_t field = (a * b).BiasedExponent();
    if (a.BiasedExponent() == 0 || b.BiasedExponent() == 0 || field < 2 || field > 0x7FFD) continue;
    const Extended ours = Extended::MultiplyByPower<1>(a, b);
    const Extended hardware = ExtendedOf(LongDoubleOf(a) * LongDoubleOf(b));
    if (!Identical(ours, hardware)) m.Report(Show(a) + " * " + Show(b) + " = " + Show(ours) + ", x87 " + Show(hardware));
    // And a * b * b, as the sphere's formulas multiply, where that stays normal too.
    const std::uint16_t twice = (a * b * b).BiasedExponent();
    if (twice < 2 || twice > 0x7FFD) continue;
    const Extended power = Extended::MultiplyByPower<2>(a, b);
    const Extended hardwarePower = ExtendedOf(LongDoubleOf(a) * LongDoubleOf(b) * LongDoubleOf(b));
    if (!Identical(power, hardwarePower))
      m.Report(Show(a) + " * " + Show(b) + "^2 = " + Show(power) + ", x87 " + Show(hardwarePower));
  }
  return m.count;
}

std::int64_t CheckQuotients(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended b = g.Coin() ? ExactPowerOfTen(static_cast<int>(g.Uniform(1, 27))) : g.Any();
    const Extended a = g.WithExponent(g.ResultExponent() + b.BinaryExponent(), g.Coin());
    const Extended ours = a / b;
    const Extended hardware = ExtendedOf(LongDoubleOf(a) / LongDoubleOf(b));
    if (!Identical(ours, hardware)) m.Report(Show(a) + " / " + Show(b) + " = " + Show(ours) + ", x87 " + Show(hardware));
  }
  return m.count;
}

std::int64_t CheckSums(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended a = g.Any();
    // Exponents close together (cancellation, carries) or far apart (sticky bits).
    const std::int64_t distance = g.Coin() ? g.Uniform(-3, 3) : g.Uniform(-140, 140);
    const Extended b = g.WithExponent(a.BinaryExponent() + distance, g.Coin());
    const Extended ours = a + b;
    const Extended hardware = ExtendedOf(LongDoubleOf(a) + LongDoubleOf(b));
    if (!Identical(ours, hardware)) m.Report(Show(a) + " + " + Show(b) + " = " + Show(ours) + ", x87 " + Show(hardware));
  }
  return m.count;
}

// The digit sum's step, sum * 10 + digit with two roundings, over long runs
// of digits from sums just past 64 bits up to the edge of the range.
std::int64_t CheckDigitSteps(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  const Extended ten = Extended::FromInteger(10);
  for (std::int64_t i = 0; i < n;) {
    Extended sum = g.WithExponent(g.Coin() ? g.Uniform(59, 80) : g.Uniform(16300, 16380), false);
    long double hardware = LongDoubleOf(sum);
    for (int step = 0; step < 40 && i < n; ++step, ++i) {
      const auto digit = static_cast<std::uint64_t>(g.Uniform(0, 9));
      sum = sum * ten + Extended::FromInteger(digit);
      hardware = hardware * 10;
      hardware = hardware + static_cast<long double>(digit);
      if (!Identical(sum, ExtendedOf(hardware))) {
        m.Report("digit step to " + Show(sum) + ", x87 " + Show(ExtendedOf(hardware)));
        break;
      }
      if (sum.IsInfinite()) break;
    }
  }
  return m.count;
}

std::int64_t CheckDoubleStores(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  for (std::int64_t i = 0; i < n; ++i) {
    std::int64_t e;
    switch (g.Uniform(0, 3)) {
      case 0: e = g.Uniform(-1130, -1015); break;  // denormal doubles and below
      case 1: e = g.Uniform(1020, 1030); break;    // the overflow edge
      case 2: e = g.Uniform(-16445, 16383); break;
      default: e = g.Uniform(-60, 60);
    }
    const Extended x = g.WithExponent(e, g.Coin());
    const auto ours = x.ToDouble();
    const long double wide = LongDoubleOf(x);
    const double hardware = static_cast<double>(wide);
    const bool hardwareOverflow = std::isinf(hardware);
    const bool same = ours.overflow == hardwareOverflow &&
                      (hardwareOverflow || std::memcmp(&ours.value, &hardware, sizeof hardware) == 0);
    if (!same) m.Report("store of " + Show(x) + ": " + std::to_string(ours.value) + ", x87 " + std::to_string(hardware));
  }
  return m.count;
}

std::int64_t CheckIntegerRoundings(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended x = g.WithExponent(g.Coin() ? g.Uniform(-3, 8) : g.Uniform(-70, 62), g.Coin());
    const std::int64_t ours = x.RoundToInteger();
    const std::int64_t hardware = std::llrint(LongDoubleOf(x));
    if (ours != hardware) m.Report("round of " + Show(x) + ": " + std::to_string(ours) + ", x87 " + std::to_string(hardware));
  }
  return m.count;
}

// x * 10^k against the C library's correctly rounded strtold of x's exact decimal
// form with k added to its exponent. x's exponent is kept moderate so that
// its exact decimal form stays short.
std::int64_t CheckScales(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  std::string text(1024, '\0');
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended x = g.WithExponent(g.Uniform(-180, 180), false);
    std::int64_t k;
    const double log10x = x.BinaryExponent() * 0.30103;
    switch (g.Uniform(0, 3)) {
      case 0: k = g.Uniform(-60, 60); break;  // both sides of the exact powers
      case 1: k = static_cast<std::int64_t>(-4951 - log10x) + g.Uniform(-20, 3); break;  // underflow edge
      case 2: k = static_cast<std::int64_t>(4932 - log10x) + g.Uniform(-3, 2); break;    // overflow edge
      default: k = g.Uniform(-5200, 5200);
    }
    const long double v = LongDoubleOf(x);
    const int digits = 30 + std::abs(static_cast<int>(x.LeastBitExponent()));  // enough to be exact
    const int length = std::snprintf(text.data(), text.size(), "%.*Le", digits, v);
    const std::string exact(text.data(), static_cast<std::size_t>(length));
    const auto ePos = exact.find('e');
    const std::string shifted = exact.substr(0, ePos + 1) + std::to_string(std::stoll(exact.substr(ePos + 1)) + k);
    const Extended hardware = ExtendedOf(testing_support::StrtoldInC(shifted.c_str()));
    const Extended ours = runtime::ScaleByPowerOfTen(x, k);
    if (!Identical(ours, hardware)) m.Report(Show(x) + " * 10^" + std::to_string(k) + " = " + Show(ours) + ", strtold " + Show(hardware));
  }
  return m.count;
}

std::int64_t CheckComparisonsAndWidening(std::uint64_t seed, std::int64_t n) {
  EdgeOperands g(seed);
  Mismatches m;
  for (std::int64_t i = 0; i < n; ++i) {
    const Extended a = g.Uniform(0, 9) == 0 ? Extended::Zero(g.Coin()) : g.Any();
    Extended b = g.Any();
    switch (g.Uniform(0, 3)) {
      case 0: b = a; break;
      case 1: b = -a; break;
      case 2: b = Extended::FromParts(a.IsNegative(), a.BiasedExponent(), a.Significand() ^ (g.Bits() & 3)); break;
      default: break;
    }
    if (b.BiasedExponent() != 0 && b.Significand() < Extended::kIntegerBit) b = a;  // keep b canonical
    const long double la = LongDoubleOf(a), lb = LongDoubleOf(b);
    if ((a < b) != (la < lb) || (a == b) != (la == lb) || (a > b) != (la > lb) || (a <= b) != (la <= lb))
      m.Report("comparing " + Show(a) + " with " + Show(b));
    if (a.IsNegative() != std::signbit(la)) m.Report("sign of " + Show(a));
    double d;
    const std::uint64_t bits = g.Bits();
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isnan(d) && !Identical(Extended::FromDouble(d), ExtendedOf(static_cast<long double>(d))))
      m.Report("widening " + std::to_string(d));
  }
  return m.count;
}

struct Operation {
  const char* name;
  std::function<std::int64_t(std::uint64_t, std::int64_t)> check;
  std::int64_t share;  // operands per thousand of the count (strtold makes scales costly)
};

const Operation kOperations[] = {
    {"products", CheckProducts, 1000},          {"products of normals", CheckProductsOfNormals, 1000},
    {"quotients", CheckQuotients, 1000},
    {"sums", CheckSums, 1000},                  {"digit steps", CheckDigitSteps, 1000},
    {"double stores", CheckDoubleStores, 1000}, {"integer roundings", CheckIntegerRoundings, 1000},
    {"scales by 10^k", CheckScales, 60},        {"comparisons and widening", CheckComparisonsAndWidening, 1000},
};

class ExtendedAgainstX87 : public testing::Test {
 protected:
  void SetUp() override { runtime::SetFloatingPointEnvironment(); }
  void TearDown() override {
    std::fesetround(FE_TONEAREST);
    runtime::SetFloatingPointEnvironment();
  }
};

TEST_F(ExtendedAgainstX87, EveryOperationAgrees) {
  const std::int64_t n = OperandCount();
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.check(20261215, n * op.share / 1000), 0) << op.name;
  }
}

// Whether the C library's strtold rounds in the current rounding mode (glibc's
// does; mingw-w64's always rounds to nearest): 0.1's extended significand
// ends in ...CCC|CCC..., so nearest rounds up and toward zero does not.
bool StrtoldFollowsRoundingMode() {
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double nearest = testing_support::StrtoldInC("0.1");
  std::fesetround(FE_TOWARDZERO);
  const long double towardZero = testing_support::StrtoldInC("0.1");
  std::fesetround(mode);
  return nearest != towardZero;
}

// The planted fault: with the x87 (and strtold, where it follows the rounding
// mode) rounding toward zero, every rounding operation must show mismatches.
TEST_F(ExtendedAgainstX87, PlantedRoundingFaultIsCaught) {
  // The scales are checked against strtold alone: only a strtold that
  // follows the mode can plant the fault there.
  const bool scalesCanFail = StrtoldFollowsRoundingMode();
#ifdef __GLIBC__
  EXPECT_TRUE(scalesCanFail) << "glibc's strtold follows the rounding mode";
#endif
  std::fesetround(FE_TOWARDZERO);
  const std::uint16_t word = runtime::X87ControlWord();
  runtime::SetX87ControlWord(static_cast<std::uint16_t>((word & ~runtime::kRoundingMask) | 0x0C00));
  gMismatchesFail = false;
  for (const Operation& op : kOperations) {
    if (std::string(op.name) == "comparisons and widening") continue;  // nothing rounds there
    if (std::string(op.name) == "scales by 10^k" && !scalesCanFail) continue;
    EXPECT_GT(op.check(7, 20000 * op.share / 1000), 0) << op.name << ": rounding toward zero went unnoticed";
  }
  gMismatchesFail = true;
}

}  // namespace
