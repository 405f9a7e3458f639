#include "platform/runtime/system/decimal_separator.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <optional>
#include <string>
#else
#include <stdlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using runtime::DecimalSeparatorOf;

#ifdef _WIN32

TEST(DecimalSeparator, FromNamedLocales) {
  struct Row {
    const char* locale;
    char separator;
  };
  const Row rows[] = {
      {"cs-CZ", ','}, {"de-DE", ','}, {"en-US", '.'}, {"en-GB", '.'},
      {"xx-XX", '.'},  // not known
      {"cs-CZ\xC3\xA1", '.'},  // not a name at all
  };
  for (const Row& r : rows) EXPECT_EQ(DecimalSeparatorOf(r.locale), r.separator) << r.locale;
}

// The user's value in the registry, set for one test and put back after it.
class StoredDecimalSymbol {
 public:
  StoredDecimalSymbol() { old_ = Read(); }
  ~StoredDecimalSymbol() {
    if (old_) Write(*old_);
    else RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
  }
  static void Write(const std::wstring& symbol) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, kValue, REG_SZ, symbol.c_str(),
                    static_cast<DWORD>((symbol.size() + 1) * sizeof(wchar_t)));
  }

 private:
  static std::optional<std::wstring> Read() {
    wchar_t symbol[64];
    DWORD bytes = sizeof symbol;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_SZ, nullptr, symbol, &bytes) != ERROR_SUCCESS)
      return std::nullopt;
    return std::wstring(symbol);
  }
  static constexpr const wchar_t* kKey = L"Control Panel\\International";
  static constexpr const wchar_t* kValue = L"sDecimal";
  std::optional<std::wstring> old_;
};

// A change of the regional settings is seen by the next call in the same
// process (Wine's GetLocaleInfoEx would still give the first value it read).
TEST(DecimalSeparator, FollowsTheUserSettings) {
  const StoredDecimalSymbol restore;
  struct Row {
    const wchar_t* symbol;
    char separator;
  };
  const Row rows[] = {
      {L",", ','}, {L".", '.'}, {L",", ','}, {L";;", ';'}, {L"\u011B", '\xEC'},  // ě in Windows-1250
      {L"\u65E5", '.'},                                                                // no single-byte form
      {L"", '.'},
  };
  for (const Row& r : rows) {
    StoredDecimalSymbol::Write(r.symbol);
    EXPECT_EQ(runtime::UserDecimalSeparator(), r.separator) << static_cast<int>(r.symbol[0]);
  }
}

// A symbol without a Windows-1250 form, or an empty one, is refused with its reason.
TEST(DecimalSeparator, TellsWhyTheUserSymbolIsRefused) {
  const StoredDecimalSymbol restore;
  struct Row {
    const wchar_t* symbol;
    runtime::SeparatorRefusal why;
    const char* refused;  // UTF-8
  };
  using enum runtime::SeparatorRefusal;
  const Row rows[] = {
      {L",", None, ""},
      {L"", Empty, ""},
      {L"\u066B", NoCp1250Form, "\u066B"},
      {L"\u200B", NoCp1250Form, "\u200B"},
      {L"\u2028", NoCp1250Form, "\u2028"},
      {L"\u202E,", NoCp1250Form, "\u202E"},
      {L"\U0001F600", NoCp1250Form, "\U0001F600"},
      {L"0", Unusable, "0"},
  };
  for (const Row& r : rows) {
    StoredDecimalSymbol::Write(r.symbol);
    runtime::RefusedSeparator refused;
    EXPECT_EQ(DecimalSeparatorOf("", &refused), r.why == None ? ',' : '.') << r.refused;
    EXPECT_EQ(refused.why, r.why) << r.refused;
    EXPECT_EQ(refused.symbol, r.refused);
  }
}

// The test runs with LANG=cs_CZ.UTF-8: the settings Wine makes from it say ','.
TEST(DecimalSeparator, UserSettingsOfTheEnvironment) { EXPECT_EQ(runtime::UserDecimalSeparator(), ','); }

#else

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
// made, whose decimal point SPHERE_ODD_SYMBOL could be read as part of a number,
// is blank, has no Windows-1250 form or is empty: '.' stands in, and the user
// hears of it once.
TEST(DecimalSeparator, RefusesAnUnusableSymbol) {
  const char* locale = std::getenv("SPHERE_ODD_LOCALE");
  const char* symbol = std::getenv("SPHERE_ODD_SYMBOL");
  if (locale == nullptr || symbol == nullptr) GTEST_SKIP() << "run by odd_separator_locales.sh";
  runtime::RefusedSeparator refused;
  EXPECT_EQ(DecimalSeparatorOf(locale, &refused), '.');
  EXPECT_NE(refused.why, runtime::SeparatorRefusal::None);
  EXPECT_EQ(refused.symbol, symbol);
  ::setenv("LC_ALL", locale, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
  EXPECT_EQ(runtime::UserDecimalSeparator(), '.');
  const std::string told = testing::internal::GetCapturedStderr();
  ::unsetenv("LC_ALL");
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("'.' is used instead"), std::string::npos) << told;
}

#endif

// The line that tells of a refused symbol names it (escaped when it acts on a
// terminal, with its code point when it is not ASCII) and the reason.
TEST(DecimalSeparator, RefusalLines) {
  struct Row {
    runtime::SeparatorRefusal why;
    const char* symbol;
    const char* line;  // after "<program>: "
  };
  using enum runtime::SeparatorRefusal;
  const Row rows[] = {
      {None, "", ""},
      {Empty, "", "the decimal separator of the regional settings is empty; '.' is used instead"},
      {NoCp1250Form, "\u066B",
       "the decimal separator '\u066B' (U+066B) of the regional settings has no Windows-1250 form; '.' is used instead"},
      {NoCp1250Form, "\u202E",
       "the decimal separator '\\u{202E}' (U+202E) of the regional settings has no Windows-1250 form; '.' is used instead"},
      {NoCp1250Form, "\u2028",
       "the decimal separator '\\u{2028}' (U+2028) of the regional settings has no Windows-1250 form; '.' is used instead"},
      {Unusable, "0",
       "the decimal separator '0' of the regional settings could be read as part of a number or is blank; '.' is used instead"},
      {Unusable, "\x1B",
       "the decimal separator '\\x1B' of the regional settings could be read as part of a number or is blank; '.' is used instead"},
  };
  for (const Row& r : rows) {
    const std::string line = runtime::RefusedSeparatorLine({r.why, r.symbol});
    if (r.why == None) {
      EXPECT_EQ(line, "");
      continue;
    }
    const std::size_t colon = line.find(": ");
    ASSERT_NE(colon, std::string::npos) << line;
    EXPECT_EQ(line.substr(colon + 2), r.line);
  }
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
