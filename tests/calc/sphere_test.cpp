#include "calc/sphere.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calc/constants.h"
#include "calc/formulas.h"
#include "calc/texts.h"
#include "platform/runtime/arithmetic/double_store.h"
#include "platform/runtime/text/charset.h"
#include "platform/runtime/text/exceptions.h"
#include "tests/runtime/c_locale_oracle.h"
#include "tests/runtime/conversions_for_tests.h"

namespace {

using calc::SphereVariables;
using runtime::Cp1250ToUtf8;
using runtime::Utf8ToCp1250;

const std::string kNotPositive = "message: Poloměr koule musí být kladný! Chcete poloměr zadat znovu?";

std::string VolumeBox(const std::string& text) { return "message: Objem koule je " + text + " metru krychlových."; }
std::string SurfaceBox(const std::string& text) { return "message: Povrch koule je " + text + " metru čteverčních."; }

// Records every box a click shows, in UTF-8, as "message: ..." or "error: ...".
class Recorder : public calc::MessageBoxes {
 public:
  void ShowMessage(const runtime::Cp1250String& text) override { shown.push_back("message: " + Trim(text)); }
  std::vector<std::string> shown;

  // One click with `entry` typed in; errors end up as the error box shows them.
  std::vector<std::string> Click(const std::string& entry, char separator) {
    shown.clear();
    try {
      calc::ComputeSphere(Utf8ToCp1250(entry), separator, vars, *this);
    } catch (const runtime::Exception& e) {
      shown.push_back("error: " + Cp1250ToUtf8(runtime::ErrorDisplayText(e.Message())));
    }
    return shown;
  }
  SphereVariables vars;

 private:
  // The surface message starts with a blank; tests name it in the helpers instead.
  static std::string Trim(const runtime::Cp1250String& s) {
    const std::string u = Cp1250ToUtf8(s);
    return u.rfind(" Povrch", 0) == 0 ? u.substr(1) : u;
  }
};

TEST(SphereConstants, ExactExtendedValues) {
  using runtime::Extended;
  // 9653796065241332013 / 2^61 and 14480694097861998019 / 2^60: significands in [2^63, 2^64).
  EXPECT_EQ(calc::kVolumeFactor, Extended::FromInteger(9653796065241332013ULL) * std::ldexp(1.0, -61));
  EXPECT_EQ(calc::kSurfaceFactor, Extended::FromInteger(14480694097861998019ULL) * std::ldexp(1.0, -60));
  // One unit in the last place above the extended value nearest to 314/75.
  const Extended nearest = testing_support::CLocaleStrtold("4.186666666666666666666666666666666667");
  EXPECT_EQ(calc::kVolumeFactor.Significand(), nearest.Significand() + 1);
  EXPECT_EQ(calc::kVolumeFactor.BiasedExponent(), nearest.BiasedExponent());
}

TEST(SphereTexts, AreWindows1250) {
  EXPECT_EQ(Cp1250ToUtf8(calc::kVolumeStart), "Objem koule je ");
  EXPECT_EQ(Cp1250ToUtf8(calc::kVolumeEnd), " metru krychlových.");
  EXPECT_EQ(Cp1250ToUtf8(calc::kSurfaceStart), " Povrch koule je ");
  EXPECT_EQ(Cp1250ToUtf8(calc::kSurfaceEnd), " metru čteverčních.");
  EXPECT_EQ(Cp1250ToUtf8(calc::kRadiusNotPositive), "Poloměr koule musí být kladný! Chcete poloměr zadat znovu?");
}

// Golden values: the worked examples, and rows checked with tools/sphere_oracle.py,
// which models the arithmetic with exact rationals.
TEST(ComputeSphere, WorkedValues) {
  struct Row {
    const char* entry;  // with ',' as the separator
    const char* volume;
    const char* surface;
  };
  const Row rows[] = {
      {"1", "4,18666666666667", "12,56"},
      {"2", "33,4933333333333", "50,24"},
      {"3", "113,04", "113,04"},
      {"0,5", "0,523333333333333", "3,14"},
      {"0,25", "0,0654166666666667", "0,785"},
      {"10", "4186,66666666667", "1256"},
      {"100000", "4,18666666666667E15", "125600000000"},
      {"0,001", "4,18666666666667E-9", "1,256E-5"},
      {"1e-110", "0", "1,256E-219"},  // the volume underflows to zero, the surface does not
  };
  for (const char sep : {',', '.'}) {
    for (const Row& r : rows) {
      auto withSep = [sep](std::string s) {
        for (char& ch : s)
          if (ch == ',') ch = sep;
        return s;
      };
      Recorder rec;
      EXPECT_EQ(rec.Click(withSep(r.entry), sep),
                (std::vector<std::string>{VolumeBox(withSep(r.volume)), SurfaceBox(withSep(r.surface))}))
          << r.entry << " with '" << sep << "'";
    }
  }
}

TEST(ComputeSphere, EdgeCases) {
  struct Row {
    const char* entry;
    char separator;
    std::vector<std::string> boxes;
  };
  const std::string notValid = " is not a valid floating point value.";
  const std::string overflow = "error: Floating point overflow.";
  const Row rows[] = {
      {"0", ',', {kNotPositive}},
      {"-0", ',', {kNotPositive}},
      {",", ',', {kNotPositive}},
      {".", '.', {kNotPositive}},
      {"1e-400", ',', {kNotPositive}},
      {"2e-324", ',', {kNotPositive}},
      {"-3", ',', {kNotPositive}},
      {"", ',', {"error: ''" + notValid}},
      {"   ", ',', {"error: '   '" + notValid}},
      {"2,5", ',', {VolumeBox("65,4166666666667"), SurfaceBox("78,5")}},
      {"2.5", ',', {"error: '2.5'" + notValid}},
      {"2.5", '.', {VolumeBox("65.4166666666667"), SurfaceBox("78.5")}},
      {"2,5", '.', {"error: '2,5'" + notValid}},
      {" 7 ", ',', {VolumeBox("1436,02666666667"), SurfaceBox("615,44")}},
      {"1 000", ',', {"error: '1 000'" + notValid}},
      {"1,000.5", ',', {"error: '1,000.5'" + notValid}},
      {"poloměr", ',', {"error: 'poloměr'" + notValid}},
      {"1e400", ',', {overflow}},
      {"-1e400", ',', {overflow}},
      {"3,5018e102", ',', {overflow}},
      {"-3,5018e102", ',', {overflow}},
      {"3,5016e102", ',', {VolumeBox("1,79749621888082E308"), SurfaceBox("1,540007041536E206")}},
      {"1e-320", ',', {VolumeBox("0"), SurfaceBox("0")}},  // a denormal radius is still positive
      {"1e5000", ',', {"error: '1e5000'" + notValid}},
      {"%s%n", ',', {"error: '%s%n'" + notValid}},
      // With '?' as the separator, only a typed '?' is one: a character without
      // a Windows-1250 form shows as '?' and is never read as the separator.
      {"2?5", '?', {VolumeBox("65?4166666666667"), SurfaceBox("78?5")}},
      {"?", '?', {kNotPositive}},
      {"2\xF0\x9F\x98\x80" "5", '?', {"error: '2?5'" + notValid}},
      {"2\xE2\x80\xAE" "5", '?', {"error: '2?5'" + notValid}},  // a right-to-left override
      {"2\xFF" "5", '?', {"error: '2?5'" + notValid}},              // not UTF-8
      {"\xF0\x9F\x98\x80", '?', {"error: '?'" + notValid}},
  };
  for (const Row& r : rows) {
    Recorder rec;
    EXPECT_EQ(rec.Click(r.entry, r.separator), r.boxes) << '"' << r.entry << '"';
  }
}

// Every store before the failing one has happened; it and the ones after keep their values.
TEST(ComputeSphere, OverflowLeavesEarlierValues) {
  Recorder rec;
  rec.Click("2", ',');
  const SphereVariables afterTwo = rec.vars;
  EXPECT_EQ(afterTwo.Radius, 2.0);

  rec.Click("1e400", ',');  // fails storing the radius
  EXPECT_EQ(rec.vars.Radius, afterTwo.Radius);
  EXPECT_EQ(rec.vars.Volume, afterTwo.Volume);
  EXPECT_EQ(rec.vars.Surface, afterTwo.Surface);

  rec.Click("-1e200", ',');  // the radius is stored, the volume fails
  EXPECT_EQ(rec.vars.Radius, -1e200);
  EXPECT_EQ(rec.vars.Volume, afterTwo.Volume);
  EXPECT_EQ(rec.vars.Surface, afterTwo.Surface);

  rec.Click("abc", ',');  // nothing is stored
  EXPECT_EQ(rec.vars.Radius, -1e200);
}

TEST(ComputeSphere, NegativeRadiusStillComputesAndStores) {
  Recorder rec;
  EXPECT_EQ(rec.Click("-3", ','), std::vector<std::string>{kNotPositive});
  EXPECT_EQ(rec.vars.Radius, -3.0);
  EXPECT_EQ(rec.vars.Volume, testing_conversions::StoreDouble(calc::Volume(runtime::Extended::FromDouble(-3.0))));
  EXPECT_LT(rec.vars.Volume, -113.0);
  EXPECT_GT(rec.vars.Surface, 113.0);
}

// The results are the stored doubles of ((f*r)*r)*r with each product rounded in
// extended.
TEST(ComputeSphere, ProductsRoundInExtended) {
  const runtime::Extended r = 0.1;
  const runtime::Extended stepwise = (calc::kVolumeFactor * r) * r * r;
  EXPECT_EQ(calc::Volume(r), stepwise);
  Recorder rec;
  rec.Click("0,1", ',');
  EXPECT_EQ(rec.vars.Volume, testing_conversions::StoreDouble(stepwise));
}

// The formulas skip operator*'s checks for finite non-zero radii: the same
// bits as the checked products, over the whole double range, denormals, zeros
// of both signs and infinities included.
TEST(ComputeSphere, FormulasMatchCheckedProducts) {
  using runtime::Extended;
  std::vector<double> radii = {0.0, -0.0, 1.0, -3.0, 0.1, 12.0, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
                               -DBL_TRUE_MIN, 1e-310, HUGE_VAL, -HUGE_VAL, 1e300, 1e-300};
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = rng();
    double r;
    std::memcpy(&r, &bits, sizeof r);
    if (!std::isnan(r)) radii.push_back(r);
  }
  const auto same = [](Extended a, Extended b) {
    return a.IsNegative() == b.IsNegative() && a.BiasedExponent() == b.BiasedExponent() &&
           a.Significand() == b.Significand();
  };
  for (const double r : radii) {
    const Extended x = Extended::FromDouble(r);
    EXPECT_TRUE(same(calc::Volume(x), calc::kVolumeFactor * x * x * x)) << r;
    EXPECT_TRUE(same(calc::Surface(x), calc::kSurfaceFactor * x * x)) << r;
  }
}

}  // namespace
