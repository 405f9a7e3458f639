#include "platform/runtime/text/charset.h"

#include <gtest/gtest.h>

namespace {

using runtime::Cp1250ToUtf8;
using runtime::Utf8ToCp1250;

struct Row {
  const char* utf8;
  const char* cp1250;
};

TEST(Charset, CzechLettersBothWays) {
  const Row rows[] = {
      {"", ""},
      {"Vypočti", "Vypo\xE8ti"},
      {"Zadejte poloměr koule v centimetrech", "Zadejte polom\xECr koule v centimetrech"},
      {"ěščřžýáíéůúťďňĚŠČŘŽÝÁÍÉŮÚŤĎŇ",
       "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xF9\xFA\x9D\xEF\xF2\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD\xC9\xD9\xDA\x8D\xCF\xD2"},
      {"€ – „“", "\x80 \x96 \x84\x93"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Utf8ToCp1250(r.utf8), r.cp1250) << r.utf8;
    EXPECT_EQ(Cp1250ToUtf8(r.cp1250), r.utf8) << r.utf8;
  }
}

// A character without a Windows-1250 form becomes the code the character set
// leaves undefined, which shows as '?' but is never the '?' typed.
TEST(Charset, WhatHasNoFormShowsAsAQuestionMark) {
  const std::string none(1, runtime::kNoCp1250Form);
  struct NoFormRow {
    std::string utf8, cp1250, shown;
  };
  const NoFormRow rows[] = {
      {"ñ日本", none + none + none, "???"},          // letters outside Windows-1250, one mark each
      {"a\xFF" "b", "a" + none + "b", "a?b"},       // a byte that is not UTF-8
      {"a\xC3", "a" + none, "a?"},                  // a sequence cut short at the end
      {"\xE2\x82" "x", none + none + "x", "??x"},  // cut short in the middle
      {"2\xF0\x9F\x98\x80" "5", "2" + none + "5", "2?5"},
      {"\xE2\x80\x8B\xE2\x80\xAE\xD9\xAB", none + none + none, "???"},  // ZWSP, RLO, the Arabic decimal separator
      {"?", "?", "?"},                             // the question mark itself stays itself
      {"2?5", "2?5", "2?5"},
      {"1\0" "2", "1", "1"},                        // stops at the NUL of the C string
  };
  for (const NoFormRow& r : rows) {
    EXPECT_EQ(Utf8ToCp1250(r.utf8), r.cp1250) << r.utf8;
    EXPECT_EQ(Cp1250ToUtf8(Utf8ToCp1250(r.utf8)), r.shown) << r.utf8;
  }
  EXPECT_EQ(Utf8ToCp1250(std::string("1\0" "2", 3)), std::string("1\0" "2", 3));  // NUL itself passes
  EXPECT_EQ(Cp1250ToUtf8("\x81\x83"), "??");  // codes the character set leaves undefined
  EXPECT_EQ(Cp1250ToUtf8(std::string(1, runtime::kNoCp1250Form)), "?");  // one of them
}

TEST(Charset, LongTextsConvertWhole) {
  const std::string czech(3u << 20, '\xE8');
  const std::string utf8 = Cp1250ToUtf8(czech);
  EXPECT_EQ(utf8.size(), czech.size() * 2);
  EXPECT_EQ(Utf8ToCp1250(utf8), czech);
  EXPECT_EQ(Utf8ToCp1250(std::string(1u << 20, '\xFF')), std::string(1u << 20, runtime::kNoCp1250Form));
}

}  // namespace
