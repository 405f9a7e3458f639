#include "platform/runtime/decimal_separator.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using runtime::DecimalSeparatorOf;

// Needs the cs_CZ.UTF-8 and de_DE.UTF-8 locales generated (the test command does it).
TEST(DecimalSeparator, FromNamedLocales) {
  struct Row {
    const char* locale;
    char separator;
  };
  const Row rows[] = {
      {"C", '.'},          {"POSIX", '.'},       {"C.UTF-8", '.'},
      {"cs_CZ.UTF-8", ','}, {"de_DE.UTF-8", ','}, {"en_US.UTF-8", '.'},
      {"xx_XX.UTF-8", '.'},  // not installed
  };
  for (const Row& r : rows) EXPECT_EQ(DecimalSeparatorOf(r.locale), r.separator) << r.locale;
}

// The user's settings come from the environment and are read afresh each time.
TEST(DecimalSeparator, FollowsTheEnvironment) {
  ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  EXPECT_EQ(runtime::UserDecimalSeparator(), ',');
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
  ::unsetenv("LC_ALL");
  ::setenv("LC_NUMERIC", "cs_CZ.UTF-8", 1);
  ::setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(runtime::UserDecimalSeparator(), ',');
  ::unsetenv("LC_NUMERIC");
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
  ::unsetenv("LANG");
}

// Only the numeric category counts, with LC_ALL before LC_NUMERIC before LANG.
TEST(DecimalSeparator, ReadsTheNumericCategoryAlone) {
  struct Row {
    const char* lcAll;
    const char* lcNumeric;
    const char* lcCtype;
    const char* lang;
    char separator;
  };
  const Row rows[] = {
      {nullptr, "cs_CZ.UTF-8", "xx_XX", "C", ','},  // another category not installed
      {nullptr, "cs_CZ.UTF-8", nullptr, "en_US.UTF-8", ','},
      {nullptr, nullptr, "cs_CZ.UTF-8", "en_US.UTF-8", '.'},
      {nullptr, nullptr, "xx_XX", "de_DE.UTF-8", ','},
      {"en_US.UTF-8", "cs_CZ.UTF-8", nullptr, "cs_CZ.UTF-8", '.'},
      {nullptr, "xx_XX.UTF-8", nullptr, "cs_CZ.UTF-8", '.'},  // the numeric locale is not installed
  };
  const auto set = [](const char* name, const char* value) {
    if (value != nullptr) ::setenv(name, value, 1);
    else ::unsetenv(name);
  };
  for (const Row& r : rows) {
    set("LC_ALL", r.lcAll);
    set("LC_NUMERIC", r.lcNumeric);
    set("LC_CTYPE", r.lcCtype);
    set("LANG", r.lang);
    EXPECT_EQ(runtime::UserDecimalSeparator(), r.separator)
        << (r.lcAll ? r.lcAll : "-") << " " << (r.lcNumeric ? r.lcNumeric : "-") << " "
        << (r.lcCtype ? r.lcCtype : "-") << " " << (r.lang ? r.lang : "-");
  }
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LANG"}) ::unsetenv(name);
}

// Run by odd_separator_locales.sh with SPHERE_ODD_LOCALE naming a locale it
// made, whose decimal point SPHERE_ODD_SYMBOL could be read as part of a number
// or is blank: '.' stands in, and the user hears of it once.
TEST(DecimalSeparator, RefusesAnUnusableSymbol) {
  const char* locale = std::getenv("SPHERE_ODD_LOCALE");
  const char* symbol = std::getenv("SPHERE_ODD_SYMBOL");
  if (locale == nullptr || symbol == nullptr) GTEST_SKIP() << "run by odd_separator_locales.sh";
  std::string refused;
  EXPECT_EQ(DecimalSeparatorOf(locale, &refused), '.');
  EXPECT_EQ(refused, symbol);
  ::setenv("LC_ALL", locale, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
  const std::string told = testing::internal::GetCapturedStderr();
  ::unsetenv("LC_ALL");
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("'.' is used instead"), std::string::npos) << told;
}

// The option's check and the settings' check are one: what a number could
// contain, and blanks that would hide the separator, are refused.
TEST(DecimalSeparator, UsableSeparators) {
  for (const char c : std::string("0123456789+-eE \t\x7F\xA0\xAD") + std::string(1, '\0'))
    EXPECT_FALSE(runtime::IsUsableDecimalSeparator(c)) << static_cast<int>(static_cast<unsigned char>(c));
  for (const char c : std::string(".,;:/'\x96\x85_?\xB7"))
    EXPECT_TRUE(runtime::IsUsableDecimalSeparator(c)) << static_cast<int>(static_cast<unsigned char>(c));
}

}  // namespace
