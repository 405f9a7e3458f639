#include "platform/runtime/system/decimal_separator.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <optional>
#include <string>

#include "platform/runtime/text/charset.h"

namespace runtime {
namespace {

// The first character of a locale's symbol (not empty) as UTF-8, or nothing
// when it cannot be read. A codeset other than UTF-8 and ASCII goes through
// iconv (a C library without its converter modules cannot read those; the
// default stands then).
std::optional<std::string> FirstCharacterAsUtf8(const std::string& symbol, const std::string& codeset) {
  if (codeset == "UTF-8") return symbol.substr(0, DecodeUtf8(symbol).length);
  if (codeset == "ANSI_X3.4-1968") return symbol.substr(0, 1);
  // The locales whose symbols we can read are single-byte otherwise.
  const iconv_t cd = iconv_open("UTF-8", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {symbol[0]};
  char out[8];
  char* src = in;
  char* dst = out;
  std::size_t srcLeft = 1, dstLeft = sizeof out;
  const std::size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, static_cast<std::size_t>(dst - out));
}

}  // namespace

namespace detail {

std::optional<std::string> DecimalSymbolFirstCharacter(const char* localeName) {
  // The numeric category alone (for "" the environment's LC_ALL, else
  // LC_NUMERIC, else LANG): another category that names a locale not
  // installed must not take the separator with it. Its symbol is written in
  // the numeric locale's own codeset.
  const locale_t loc = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return std::nullopt;
  const std::string symbol = nl_langinfo_l(RADIXCHAR, loc);
  const std::string codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, loc);
  freelocale(loc);
  if (symbol.empty()) return std::string();  // a locale may say so (glibc's own functions then fail)
  return FirstCharacterAsUtf8(symbol, codeset);
}

}  // namespace detail
}  // namespace runtime
