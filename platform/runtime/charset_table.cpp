#include "charset_table.h"

#include <array>
#include <cstdint>

#include "charset.h"
#include "cp1250_to_unicode.h"  // generated at build time

namespace runtime {
namespace {

constexpr char16_t kUndefined = 0xFFFF;
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The byte of each code point below U+0180 and of the few above it, built from the table.
struct ReverseTable {
  std::array<unsigned char, 0x180> low{};  // 0 where there is none (NUL maps to itself separately)
  std::array<std::pair<char16_t, unsigned char>, 128> high{};
  int highCount = 0;
};

constexpr ReverseTable MakeReverse() {
  ReverseTable r;
  for (int b = 1; b < 256; ++b) {
    const char16_t cp = kCp1250ToUnicode[static_cast<std::size_t>(b)];
    if (cp == kUndefined) continue;
    if (cp < 0x180) {
      r.low[cp] = static_cast<unsigned char>(b);
    } else {
      r.high[static_cast<std::size_t>(r.highCount++)] = {cp, static_cast<unsigned char>(b)};
    }
  }
  return r;
}
constexpr ReverseTable kReverse = MakeReverse();

// The byte for a code point, or nothing.
bool ToByte(char32_t cp, char& out) {
  if (cp == 0) {
    out = 0;
    return true;
  }
  if (cp < 0x180) {
    out = static_cast<char>(kReverse.low[cp]);
    return out != 0;
  }
  for (int i = 0; i < kReverse.highCount; ++i) {
    if (kReverse.high[static_cast<std::size_t>(i)].first == cp) {
      out = static_cast<char>(kReverse.high[static_cast<std::size_t>(i)].second);
      return true;
    }
  }
  return false;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character at the start of `s` if it is well-formed UTF-8 (no overlong
// forms, no surrogates, nothing above U+10FFFF), else kNoCharacter.
char32_t DecodeStrict(std::string_view s, std::size_t length) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (length == 1) return lead < 0x80 ? lead : kNoCharacter;
  if (length > s.size() || lead > 0xF4) return kNoCharacter;
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    if (!IsContinuation(c)) return kNoCharacter;
    cp = cp << 6 | (c & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kNoCharacter;
  return cp;
}

// A sequence iconv refuses is skipped whole when it looks like one character
// (a lead byte and its continuation bytes), else one byte at a time.
std::size_t SkipLength(std::string_view s, std::size_t length) {
  const auto lead = static_cast<unsigned char>(s[0]);
  bool wellFormed = length <= s.size() && lead >= 0xC2 && lead <= 0xF4;
  for (std::size_t k = 1; wellFormed && k < length; ++k) wellFormed = IsContinuation(static_cast<unsigned char>(s[k]));
  return wellFormed ? length : 1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

Cp1250String Utf8ToCp1250ByTable(std::string_view utf8) {
  Cp1250String out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t length = Utf8SequenceLength(utf8[0]);
    const char32_t cp = DecodeStrict(utf8, length);
    char byte;
    if (cp >= 0xE0000 && cp <= 0xE007F && cp != kNoCharacter) {  // tag characters: iconv drops them
      utf8.remove_prefix(length);
    } else if (cp != kNoCharacter && ToByte(cp, byte)) {
      out += byte;
      utf8.remove_prefix(length);
    } else {
      out += '?';
      utf8.remove_prefix(cp != kNoCharacter ? length : SkipLength(utf8, length));
    }
  }
  return out;
}

std::string Cp1250ToUtf8ByTable(std::string_view cp1250) {
  std::string out;
  out.reserve(cp1250.size() * 2);
  for (const char c : cp1250) {
    const char16_t cp = kCp1250ToUnicode[static_cast<unsigned char>(c)];
    if (cp == kUndefined) {
      out += '?';
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

}  // namespace runtime
