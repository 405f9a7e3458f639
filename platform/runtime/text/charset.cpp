#include "platform/runtime/text/charset.h"

#include <array>
#include <cstdint>

#include "cp1250_to_unicode.h"  // generated at build time

namespace runtime {
namespace {

constexpr char16_t kUndefined = 0xFFFF;

// Windows-1250's highest character is U+2122 (the trade mark sign): the byte
// of every code point below this bound, 0 where there is none.
constexpr std::size_t kReverseBound = 0x2200;

constexpr std::array<unsigned char, kReverseBound> MakeReverse() {
  std::array<unsigned char, kReverseBound> r{};
  for (std::size_t b = 1; b < 256; ++b) {
    const char16_t cp = kCp1250ToUnicode[b];
    if (cp != kUndefined) r[cp] = static_cast<unsigned char>(b);
  }
  return r;
}
constexpr std::array<unsigned char, kReverseBound> kReverse = MakeReverse();
static_assert(kReverse[0xA0] == 0xA0 && kReverse[0x20AC] == 0x80 && kReverse[0x2122] == 0x99);
static_assert(kCp1250ToUnicode[static_cast<unsigned char>(kNoCp1250Form)] == kUndefined);

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t SequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// Bytes that look like one character (a lead byte that can start one and its
// continuation bytes) are skipped together; anything else one byte at a time.
std::size_t MalformedLength(std::string_view s, std::size_t length) {
  const auto lead = static_cast<unsigned char>(s[0]);
  bool looksWhole = length <= s.size() && lead >= 0xC2 && lead <= 0xF4;
  for (std::size_t k = 1; looksWhole && k < length; ++k) looksWhole = IsContinuation(static_cast<unsigned char>(s[k]));
  return looksWhole ? length : 1;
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

Utf8Character DecodeUtf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = SequenceLength(lead);
  const Utf8Character malformed = {kMalformedUtf8, MalformedLength(s, length)};
  if (length == 1 || length > s.size() || lead > 0xF4) return malformed;
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
    if (!IsContinuation(c)) return malformed;
    cp = cp << 6 | (c & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return malformed;
  return {cp, length};
}

namespace {

// Converts `utf8` into `out`, which may be utf8's own buffer: each character
// takes at least one byte and gives at most one, so writing never overtakes
// reading. Returns the length written.
std::size_t ConvertToCp1250(std::string_view utf8, char* out) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Runs of ASCII, the common case, are copied as they are.
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) out[n++] = utf8[i++];
    if (i == utf8.size()) break;
    const Utf8Character c = DecodeUtf8(utf8.substr(i));
    i += c.length;
    const unsigned char byte = c.codePoint < kReverseBound ? kReverse[c.codePoint] : 0;
    out[n++] = byte != 0 ? static_cast<char>(byte) : kNoCp1250Form;
  }
  return n;
}

}  // namespace

Cp1250String Utf8ToCp1250(std::string_view utf8) {
  Cp1250String out(utf8.size(), '\0');
  out.resize(ConvertToCp1250(utf8, out.data()));
  return out;
}

void Utf8ToCp1250InPlace(std::string& text) { text.resize(ConvertToCp1250(text, text.data())); }

std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::size_t size = cp1250.size();  // ASCII stays one byte; every other character becomes at most three
  for (const char c : cp1250) size += static_cast<unsigned char>(c) >= 0x80 ? 2 : 0;
  std::string out;
  out.reserve(size);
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
