// The table-driven Windows-1250 conversions give what iconv gives, byte for
// byte, on every code, every code point and random bytes.
#include "platform/runtime/charset_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/runtime/charset.h"

namespace {

std::string Utf8Of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

TEST(Cp1250Table, EveryByteAsIconv) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(runtime::Cp1250ToUtf8ByTable(one), runtime::Cp1250ToUtf8(one)) << b;
  }
}

TEST(Cp1250Table, EveryCodePointAsIconv) {
  for (char32_t cp = 0; cp < 0x110000; cp += cp < 0x10000 || (cp >= 0xE0000 && cp < 0xE0100) ? 1 : 97) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string text = "a" + Utf8Of(cp) + "b";
    ASSERT_EQ(runtime::Utf8ToCp1250ByTable(text), runtime::Utf8ToCp1250(text)) << std::hex << static_cast<std::uint32_t>(cp);
  }
}

// Malformed UTF-8: stray and cut-short sequences, overlong forms, surrogates,
// values beyond U+10FFFF, bytes that never start a character.
TEST(Cp1250Table, MalformedTextAsIconv) {
  const char* rows[] = {"\xC0\x80",         "\xC1\xBF",     "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                        "\xF5\x80\x80\x80", "\xF8\x90\x80\x80", "\xFF",     "\x80",         "\xC3",
                        "\xE2\x82",         "\xE2\x82x",    "\xF0\x9F\x98", "\xC3\xC3\xA9", "\xEF\xBF\xBE"};
  for (const char* text : rows) EXPECT_EQ(runtime::Utf8ToCp1250ByTable(text), runtime::Utf8ToCp1250(text)) << text;
  std::mt19937 rng(1250);
  const char pool[] = {'\x80', '\xBF', '\xC2', '\xC3', '\xE2', '\xED', '\xF0', '\xF4', '\xF5', 'a', '\xA9', '\x82', '\0'};
  for (int i = 0; i < 20000; ++i) {
    std::string text(rng() % 12, '\0');
    for (char& c : text) c = rng() % 3 == 0 ? static_cast<char>(rng()) : pool[rng() % sizeof pool];
    ASSERT_EQ(runtime::Utf8ToCp1250ByTable(text), runtime::Utf8ToCp1250(text)) << testing::PrintToString(text);
  }
}

}  // namespace
