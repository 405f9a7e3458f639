#include "platform/runtime/conversions/text_to_float.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "c_locale_oracle.h"
#include "platform/runtime/text/exceptions.h"
#include "tests/runtime/conversions_for_tests.h"

namespace {

using runtime::Extended;
using runtime::TryTextToFloat;
using testing_support::CLocaleStrtold;

struct Accepted {
  const char* text;
  char separator;
  Extended value;
  bool negative;
};

TEST(TextToFloat, AcceptedTexts) {
  const Accepted rows[] = {
      {"1", ',', 1, false},
      {"0", ',', 0, false},
      {"-0", ',', 0, true},
      {",", ',', 0, false},
      {"-,", ',', 0, true},
      {"+,", ',', 0, false},
      {".", '.', 0, false},
      {" 7 ", ',', 7, false},
      {"     7", ',', 7, false},
      {"2,5", ',', 2.5, false},
      {"2.5", '.', 2.5, false},
      {",5", ',', 0.5, false},
      {"5,", ',', 5, false},
      {"-3", ',', 3, true},
      {"+3", ',', 3, false},
      {"1E", ',', 1, false},
      {"1e+", ',', 1, false},
      {"1E-", ',', 1, false},
      {",e5", ',', 0, false},
      {"1,5e3", ',', 1500, false},
      {"  +12,50e-1  ", ',', 1.25, false},
      {"0000000000000000000000000001", ',', 1, false},
      {"0e4999", ',', 0, false},
      {"1e-4999", ',', 0, false},
      {"1e-400", ',', CLocaleStrtold("1e-400"), false},
      {"1e400", ',', CLocaleStrtold("1e400"), false},
      {"1e0500", ',', CLocaleStrtold("1e500"), false},
      {"-1e400", ',', CLocaleStrtold("1e400"), true},
      {"1,18e4932", ',', CLocaleStrtold("1.18e4932"), false},
  };
  for (const Accepted& r : rows) {
    const auto v = TryTextToFloat(r.text, r.separator);
    ASSERT_TRUE(v.has_value()) << '"' << r.text << '"';
    EXPECT_EQ(v->IsNegative() ? -*v : *v, r.value) << '"' << r.text << '"';
    EXPECT_EQ(v->IsNegative(), r.negative) << '"' << r.text << '"';
  }
}

TEST(TextToFloat, RejectedTexts) {
  const char* rows[] = {
      "",       " ",        "   ",     "+",        "-",      "e5",        "E",       ",,",
      "1 000",  "1,000.5",  "2.5",     "\t1",      "1\t",    "INF",       "NAN",     "inf",
      "1e5000", "1e05000",  "1e4999",  "1,19e4932", "1,2,3", "--1",       "+-1",     "1e5 5",
      "0x10",   "1e+-5",    "1 e5",    "1e 5",     "- 1",    "\xA0\x31",  "1\xFF",   "1\r",
      "1,5 ,",  "1ee5",     "١",
  };
  for (const char* text : rows) EXPECT_FALSE(TryTextToFloat(text, ',').has_value()) << '"' << text << '"';
  EXPECT_FALSE(TryTextToFloat(std::string("1\0", 2), ',').has_value());
}

// The decimal separator is only the given character: no other is taken in its place.
TEST(TextToFloat, SeparatorIsExact) {
  EXPECT_FALSE(TryTextToFloat("2,5", '.').has_value());
  EXPECT_FALSE(TryTextToFloat("2.5", ',').has_value());
  EXPECT_EQ(TryTextToFloat("2\xB7" "5", '\xB7'), 2.5);  // a non-ASCII separator byte
}

// Exponent digits are read only while the exponent is below 500.
TEST(TextToFloat, ExponentDigitLimit) {
  const std::string tinyMantissa = "0," + std::string(5000, '0') + "1";  // 10^-5001
  EXPECT_EQ(TryTextToFloat(tinyMantissa + "e4999", ','), CLocaleStrtold("1e-2"));
  EXPECT_FALSE(TryTextToFloat(tinyMantissa + "e5000", ',').has_value());
  EXPECT_EQ(TryTextToFloat(tinyMantissa + "e0499", ','), CLocaleStrtold("1e-4502"));
  EXPECT_FALSE(TryTextToFloat("1e5000", ',').has_value());
  EXPECT_FALSE(TryTextToFloat("0e5000", ',').has_value());
}

// Texts of up to eight bytes are read from one word, longer ones and those
// with blanks or signs step by step: digit runs either side of eight, with a
// separator or an exponent letter just before, just after and inside them,
// against strtold (nullptr: rejected).
TEST(TextToFloat, DigitRunsAroundOneWord) {
  struct Row {
    const char* text;
    const char* strtold;
  };
  const Row rows[] = {
      {"1234567", "1234567"},          {"12345678", "12345678"},       {"123456789", "123456789"},
      {"1234567890123456", "1234567890123456"},                        {"12345678901234567", "12345678901234567"},
      {"1234567,", "1234567"},         {",1234567", ".1234567"},       {"123456,7", "123456.7"},
      {"1,234567", "1.234567"},        {"1234567,8", "1234567.8"},     {"12345678,", "12345678"},
      {"0,000001", "0.000001"},        {"0,0000001", "0.0000001"},     {",0000001", ".0000001"},
      {"9999999,", "9999999"},         {",9999999", ".9999999"},       {"1234567e", "1234567"},
      {"123456e1", "123456e1"},        {"1234567e1", "1234567e1"},     {"12345678e1", "12345678e1"},
      {"1,2345e-9", "1.2345e-9"},      {"12,34e+5", "12.34e5"},        {"1,2e-345", "1.2e-345"},
      {"9e999", "9e999"},              {"9,9e-999", "9.9e-999"},       {"1e1000", "1e1000"},
      {"1e0999", "1e999"},             {"5e-0001", "5e-1"},            {"1234567E-7", "1234567e-7"},
      {"1234567890123456,7", "1234567890123456.7"},                    {"12345678,901234567", "12345678.901234567"},
      {"1234567e12345678", nullptr},   {"1234567,,", nullptr},         {",1234567,", nullptr},
      {"1,2,3", nullptr},              {"12345678e+-1", nullptr},      {"1234567 ", "1234567"},
      {" 1234567", "1234567"},         {"-1234567", "-1234567"},       {"1234567x", nullptr},
      {"1e+", "1"},                    {"1e-", "1"},                   {"1e+5000", nullptr},
      {"1,5e2e", nullptr},             {"1,e", "1"},                   {"e1234567", nullptr},
      {"1,2345678e-5", "1.2345678e-5"},                                {"1234,5678901e-12", "1234.5678901e-12"},
      {"0,1234567        ", "0.1234567"},                              {"7,e-4000000", nullptr},
      {"2,1234567x1234567", nullptr},  {"12345678,9e4999", nullptr},   {"12345678,9e-4999", "12345678.9e-4999"},
  };
  for (const Row& r : rows) {
    const auto ours = TryTextToFloat(r.text, ',');
    if (r.strtold == nullptr) {
      EXPECT_FALSE(ours.has_value()) << '"' << r.text << '"';
      continue;
    }
    ASSERT_TRUE(ours.has_value()) << '"' << r.text << '"';
    EXPECT_EQ(*ours, CLocaleStrtold(r.strtold)) << '"' << r.text << '"';
  }
}

// Every short text over an alphabet of digits, separators, exponent letters,
// signs, a blank and other bytes reads as the same text after a blank, which
// takes the step-by-step reading: the same value to the bit, or both nothing.
TEST(TextToFloat, ShortTextsReadAsTheGeneralReading) {
  const std::string alphabet = std::string("059,.eE+- x", 11) + '\0' + '\xE8';
  const auto same = [](const std::string& text, char separator) {
    const auto shortRead = TryTextToFloat(text, separator);
    const auto general = TryTextToFloat(" " + text, separator);
    if (shortRead.has_value() != general.has_value()) return false;
    return !shortRead || (shortRead->IsNegative() == general->IsNegative() &&
                          shortRead->BiasedExponent() == general->BiasedExponent() &&
                          shortRead->Significand() == general->Significand());
  };
  int differences = 0;
  std::string text;
  // All texts of one to five bytes, with ',' as the separator, with the
  // exponent letter (a locale's odd choice) and with a zero byte.
  for (std::size_t length = 1; length <= 5; ++length) {
    std::vector<std::size_t> index(length, 0);
    for (;;) {
      text.assign(length, ' ');
      for (std::size_t i = 0; i < length; ++i) text[i] = alphabet[index[i]];
      for (const char separator : {',', 'e', '\0'}) {
        if (!same(text, separator) && ++differences <= 10) ADD_FAILURE() << '"' << text << "\" with " << int{separator};
      }
      std::size_t i = 0;
      while (i < length && ++index[i] == alphabet.size()) index[i++] = 0;
      if (i == length) break;
    }
  }
  // Seeded texts of six to nine bytes, mostly digits.
  std::mt19937_64 rng(8);
  for (int n = 0; n < 400'000; ++n) {
    text.assign(static_cast<std::size_t>(6 + rng() % 4), ' ');
    for (char& c : text) c = rng() % 3 != 0 ? static_cast<char>('0' + rng() % 10) : alphabet[static_cast<std::size_t>(rng() % alphabet.size())];
    if (!same(text, ',') && ++differences <= 10) ADD_FAILURE() << '"' << text << '"';
  }
  EXPECT_EQ(differences, 0);
}

// Up to 19 digits the running sum is exact, so the value is the correctly
// rounded one that glibc's strtold gives.
TEST(TextToFloat, RandomExactSumsAgainstStrtold) {
  std::mt19937_64 rng(1250);
  for (int i = 0; i < 20000; ++i) {
    const int digits = static_cast<int>(rng() % 19) + 1;
    std::string mantissa;
    for (int d = 0; d < digits; ++d) mantissa += static_cast<char>('0' + rng() % 10);
    const auto point = static_cast<std::size_t>(rng() % (mantissa.size() + 1));
    const int exponent = static_cast<int>(rng() % 9000) - 4500;
    const std::string tail = mantissa.substr(point) + "e" + std::to_string(exponent);
    const std::string head = mantissa.substr(0, point);
    const auto ours = TryTextToFloat(head + "," + tail, ',');
    const Extended expected = CLocaleStrtold(head + "." + tail);
    if (expected.IsInfinite()) {
      EXPECT_FALSE(ours.has_value()) << head << "," << tail;
    } else {
      ASSERT_TRUE(ours.has_value()) << head << "," << tail;
      EXPECT_EQ(*ours, expected) << head << "," << tail;
    }
  }
}

// Beyond 19 digits each step of value * 10 + digit is rounded twice, once for
// the product and once for the sum, which is not always what strtold gives.
// The expected values are the x87's, doing the same steps in its 64-bit
// precision, written out exactly (each is an exact decimal).
TEST(TextToFloat, LongDigitRunsRoundAtEachStep) {
  struct Row {
    const char* text;
    const char* exact;
  };
  const Row rows[] = {
      {"12345678901234567890123", "12345678901234567889920"},               // 0xA.750AD939D9C5091p70
      {"99999999999999999999999999", "100000000000000000000000000"},        // 10^26
      {"18446744073709551617", "18446744073709551616"},                     // 2^64
      {"36893488147419103231", "36893488147419103232"},                     // 2^65
      {"1234567890123456789,0123456789", "1234567890123456788.875"},        // 0x8.91087A3EF4C08A7p57
  };
  for (const Row& r : rows) EXPECT_EQ(TryTextToFloat(r.text, ','), CLocaleStrtold(r.exact)) << r.text;
}

// A locale's separator may be the exponent letter itself: a long run of digits
// still has one separator, and the second 'e' starts the exponent.
TEST(TextToFloat, LongDigitRunsTakeOneSeparator) {
  const std::string digits = "1234567890123456789012";
  EXPECT_EQ(TryTextToFloat(digits + "e3e5", 'e'), TryTextToFloat(digits + ",3e5", ','));
}

// A sum that would leave the extended range no longer decides acceptance: only the value does.
TEST(TextToFloat, LongTextsInsideTheRange) {
  EXPECT_EQ(TryTextToFloat("1," + std::string(5000, '0'), ','), 1);
  const auto big = TryTextToFloat("1" + std::string(4000, '0') + "," + std::string(2000, '0') + "e-499", ',');
  ASSERT_TRUE(big.has_value());
  EXPECT_NEAR((*big / CLocaleStrtold("1e3501")).ToDouble().value, 1.0, 1e-15);
  EXPECT_FALSE(TryTextToFloat("1" + std::string(5000, '0'), ',').has_value());
}

// Ten megabytes of any text: a value or a rejection, in one pass.
TEST(TextToFloat, TenMegabyteTexts) {
  const std::size_t size = 10u << 20;
  EXPECT_FALSE(TryTextToFloat(std::string(size, '9'), ',').has_value());
  EXPECT_EQ(TryTextToFloat("0," + std::string(size, '0') + "1", ','), 0);
  EXPECT_EQ(TryTextToFloat(std::string(size, ' ') + "2,5" + std::string(size, ' '), ','), 2.5);
  EXPECT_FALSE(TryTextToFloat(std::string(size, ' ') + "x", ',').has_value());
  std::string noise(size, '\0');
  std::mt19937 rng(7);
  for (char& c : noise) c = static_cast<char>(rng());
  EXPECT_FALSE(TryTextToFloat(noise, ',').has_value());
}

// The error names the text exactly as typed, blanks and percent signs included.
TEST(TextToFloat, ConversionErrorMessage) {
  const char* rows[] = {"", "   ", "abc", " 1 000 ", "%s%n%d", "2.5"};
  for (const char* text : rows) {
    try {
      testing_conversions::TextToFloat(text, ',');
      ADD_FAILURE() << "accepted: " << text;
    } catch (const runtime::EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
  EXPECT_EQ(testing_conversions::TextToFloat(" 7 ", ','), 7);
}

}  // namespace
