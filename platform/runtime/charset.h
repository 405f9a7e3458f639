#pragma once
// Conversion between UTF-8 (the desktop's) and Windows-1250 (the program's own).
#include <cstddef>
#include <string_view>

#include "cp1250_string.h"

namespace runtime {

// Characters with no Windows-1250 form, and bytes that are not valid UTF-8,
// each become '?'.
Cp1250String Utf8ToCp1250(std::string_view utf8);
// Codes that Windows-1250 leaves undefined become '?'.
std::string Cp1250ToUtf8(std::string_view cp1250);
// The length in bytes of the UTF-8 sequence that `lead` starts (1 for anything
// that is not a lead byte).
std::size_t Utf8SequenceLength(char lead);
// The same, from text in any character set iconv knows (e.g. a locale's codeset).
Cp1250String ToCp1250(std::string_view text, const char* fromCharset);

}  // namespace runtime
