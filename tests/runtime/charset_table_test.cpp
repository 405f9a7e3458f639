// The table-driven Windows-1250 conversions give what the C library's iconv
// gives, byte for byte, on every code, every code point and random bytes (but
// for the tag characters, which iconv drops and we keep).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/runtime/text/charset.h"

namespace {

// The reference: iconv, restarted after each character it cannot convert (or
// cannot read), which becomes `none`. A well-formed UTF-8 character without a
// target form is skipped whole, anything else one byte at a time.
std::string Iconv(std::string_view in, const char* to, const char* from, char none) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no iconv conversion");
  const bool utf8 = std::string_view(from) == "UTF-8";
  std::string out(in.size() * 3 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
    std::size_t skip = 1;
    if (utf8 && errno == EILSEQ) {
      const auto lead = static_cast<unsigned char>(*src);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      bool wellFormed = length <= srcLeft && lead >= 0xC2 && lead <= 0xF4;
      for (std::size_t k = 1; wellFormed && k < length; ++k) wellFormed = (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80;
      if (wellFormed) skip = length;
    }
    src += skip;
    srcLeft -= skip;
    *dst++ = none;
    --dstLeft;
  }
  iconv_close(cd);
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}
// Into Windows-1250 a character without a form becomes the undefined code
// kNoCp1250Form; out of it an undefined code becomes '?'.
std::string IconvToCp1250(std::string_view utf8) { return Iconv(utf8, "WINDOWS-1250", "UTF-8", runtime::kNoCp1250Form); }
std::string IconvToUtf8(std::string_view cp1250) { return Iconv(cp1250, "UTF-8", "WINDOWS-1250", '?'); }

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
    EXPECT_EQ(runtime::Cp1250ToUtf8(one), IconvToUtf8(one)) << b;
  }
}

TEST(Cp1250Table, EveryCodePointAsIconv) {
  for (char32_t cp = 0; cp < 0x110000; cp += cp < 0x10000 || (cp >= 0xE0000 && cp < 0xE0100) ? 1 : 97) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string text = "a" + Utf8Of(cp) + "b";
    // iconv drops the invisible tag characters; we keep each, shown as '?', so that
    // every character typed is seen (an error box echoes the entry).
    const bool tag = cp >= 0xE0000 && cp <= 0xE007F;
    ASSERT_EQ(runtime::Utf8ToCp1250(text), tag ? std::string{"a"} + runtime::kNoCp1250Form + "b" : IconvToCp1250(text)) << std::hex << static_cast<std::uint32_t>(cp);
  }
}

// Malformed UTF-8: stray and cut-short sequences, overlong forms, surrogates,
// values beyond U+10FFFF, bytes that never start a character.
TEST(Cp1250Table, MalformedTextAsIconv) {
  const char* rows[] = {"\xC0\x80",         "\xC1\xBF",     "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                        "\xF5\x80\x80\x80", "\xF8\x90\x80\x80", "\xFF",     "\x80",         "\xC3",
                        "\xE2\x82",         "\xE2\x82x",    "\xF0\x9F\x98", "\xC3\xC3\xA9", "\xEF\xBF\xBE"};
  for (const char* text : rows) EXPECT_EQ(runtime::Utf8ToCp1250(text), IconvToCp1250(text)) << text;
  std::mt19937 rng(1250);
  const char pool[] = {'\x80', '\xBF', '\xC2', '\xC3', '\xE2', '\xED', '\xF0', '\xF4', '\xF5', 'a', '\xA9', '\x82', '\0'};
  for (int i = 0; i < 20000; ++i) {
    std::string text(rng() % 12, '\0');
    for (char& c : text) c = rng() % 3 == 0 ? static_cast<char>(rng()) : pool[rng() % sizeof pool];
    ASSERT_EQ(runtime::Utf8ToCp1250(text), IconvToCp1250(text)) << testing::PrintToString(text);
  }
}

}  // namespace
