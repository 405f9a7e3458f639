#include "charset.h"

#include <cerrno>
#include <stdexcept>
#if !SPHERE_CP1250_TABLE
#include <iconv.h>  // not on every system: the table build does without it
#endif

#include "charset_table.h"

namespace runtime {

#if !SPHERE_CP1250_TABLE
namespace {

// Converts with iconv, replacing each character that cannot be converted (or
// cannot be read) with '?' and going on after it. `expectedSize` is what the
// output is first given room for; it grows should that not do.
std::string Convert(std::string_view in, const char* to, const char* from, std::size_t badStep,
                    std::size_t expectedSize) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no iconv conversion from ") + from + " to " + to);
  std::string out;
  out.resize(expectedSize + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  const auto grow = [&] {
    const std::size_t used = static_cast<std::size_t>(dst - out.data());
    out.resize(out.size() * 2);
    dst = out.data() + used;
    dstLeft = out.size() - used;
  };
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      grow();
      continue;
    }
    // EILSEQ or EINVAL: skip what cannot be read, write '?'.
    std::size_t skip = 1;
    if (badStep > 1 && errno == EILSEQ) {
      // A well-formed UTF-8 character without a target form: skip it whole.
      const auto lead = static_cast<unsigned char>(*src);
      const std::size_t length = Utf8SequenceLength(*src);
      bool wellFormed = length <= srcLeft && lead >= 0xC2 && lead <= 0xF4;
      for (std::size_t k = 1; wellFormed && k < length; ++k)
        wellFormed = (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80;
      if (wellFormed) skip = length;
    }
    src += skip;
    srcLeft -= skip;
    if (dstLeft == 0) grow();
    *dst++ = '?';
    --dstLeft;
  }
  iconv_close(cd);
  out.resize(static_cast<std::size_t>(dst - out.data()));
  return out;
}

}  // namespace
#endif

std::size_t Utf8SequenceLength(char lead) {
  const auto c = static_cast<unsigned char>(lead);
  return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

#if SPHERE_CP1250_TABLE
// Without iconv's converter modules (a cross-built C library): the table, and
// for a locale's codeset only UTF-8 and plain ASCII.
Cp1250String Utf8ToCp1250(std::string_view utf8) { return Utf8ToCp1250ByTable(utf8); }
std::string Cp1250ToUtf8(std::string_view cp1250) { return Cp1250ToUtf8ByTable(cp1250); }
Cp1250String ToCp1250(std::string_view text, const char* fromCharset) {
  const std::string_view charset = fromCharset;
  if (charset == "UTF-8" || charset == "ANSI_X3.4-1968") return Utf8ToCp1250ByTable(text);
  throw std::runtime_error(std::string("no conversion from ") + fromCharset + " to WINDOWS-1250");
}
#else
// Every UTF-8 character is at least one byte and becomes one byte ('?' included).
Cp1250String Utf8ToCp1250(std::string_view utf8) { return Convert(utf8, "WINDOWS-1250", "UTF-8", 4, utf8.size()); }
// ASCII stays one byte; every other character becomes at most three.
std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::size_t high = 0;
  for (const char c : cp1250) high += static_cast<unsigned char>(c) >= 0x80;
  return Convert(cp1250, "UTF-8", "WINDOWS-1250", 1, cp1250.size() + 2 * high);
}
Cp1250String ToCp1250(std::string_view text, const char* fromCharset) {
  const bool utf8 = std::string_view(fromCharset) == "UTF-8";
  return Convert(text, "WINDOWS-1250", fromCharset, utf8 ? 4 : 1, text.size());
}
#endif

}  // namespace runtime
