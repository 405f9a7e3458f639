#pragma once
// Conversion between UTF-8 (the desktop's) and Windows-1250 (the program's
// own), by one generated table on every platform: each character costs the
// same whatever it is.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/text/cp1250_string.h"

namespace runtime {

// What DecodeUtf8 gives for bytes that are not well-formed UTF-8.
inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;

// One character read from the start of UTF-8 text: its code point and its
// length in bytes. Well-formed means no overlong form, no surrogate, nothing
// above U+10FFFF; anything else is kMalformedUtf8, and its length covers a lead
// byte with its continuation bytes when they look like one character, else
// one byte. `utf8` must not be empty.
struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
};
Utf8Character DecodeUtf8(std::string_view utf8);

// What a character without a Windows-1250 form becomes: a code the character
// set leaves undefined, shown as '?' (Cp1250ToUtf8) but never equal to any
// character typed, so that it cannot pass for a '?' decimal separator.
inline constexpr char kNoCp1250Form = '\x98';

// Characters with no Windows-1250 form, and bytes that are not valid UTF-8,
// each become kNoCp1250Form: none is lost, the invisible tag characters
// (U+E0000 to U+E007F) neither, which iconv drops.
Cp1250String Utf8ToCp1250(std::string_view utf8);
// The same, in the text's own memory (never longer than the UTF-8): a huge
// text is not held twice.
void Utf8ToCp1250InPlace(std::string& text);
// Codes that Windows-1250 leaves undefined (kNoCp1250Form among them) become '?'.
std::string Cp1250ToUtf8(std::string_view cp1250);

}  // namespace runtime
