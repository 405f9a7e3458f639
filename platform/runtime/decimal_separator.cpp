#include "decimal_separator.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "charset.h"
#include "terminal_text.h"

namespace runtime {
namespace {

constexpr char kDefaultSeparator = '.';

// The first character of a locale's symbol as UTF-8, or "" when it cannot be
// read. A codeset other than UTF-8 and ASCII goes through iconv (a C library
// without its converter modules cannot read those; the default stands then).
std::string FirstCharacterAsUtf8(const std::string& symbol, const std::string& codeset) {
  if (codeset == "UTF-8") return symbol.substr(0, DecodeUtf8(symbol).length);
  if (codeset == "ANSI_X3.4-1968") return symbol.substr(0, 1);
  // The locales whose symbols we can read are single-byte otherwise.
  const iconv_t cd = iconv_open("UTF-8", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  char in[1] = {symbol[0]};
  char out[8];
  char* src = in;
  char* dst = out;
  std::size_t srcLeft = 1, dstLeft = sizeof out;
  const std::size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) return {};
  return std::string(out, static_cast<std::size_t>(dst - out));
}

}  // namespace

bool IsUsableDecimalSeparator(char c) {
  const auto code = static_cast<unsigned char>(c);
  constexpr unsigned char kNoBreakSpace = 0xA0, kSoftHyphen = 0xAD;  // their Windows-1250 codes
  const bool number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E';
  const bool blank = c == ' ' || code == kNoBreakSpace || code == kSoftHyphen || code < 32 || code == 127;
  return !number && !blank;
}

char DecimalSeparatorOf(const char* localeName, std::string* refused) {
  if (refused != nullptr) refused->clear();
  // The numeric category alone (for "" the environment's LC_ALL, else
  // LC_NUMERIC, else LANG): another category that names a locale not
  // installed must not take the separator with it. Its symbol is written in
  // the numeric locale's own codeset.
  const locale_t loc = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return kDefaultSeparator;
  const std::string symbol = nl_langinfo_l(RADIXCHAR, loc);
  const std::string codeset = nl_langinfo_l(_NL_NUMERIC_CODESET, loc);
  freelocale(loc);
  if (symbol.empty()) return kDefaultSeparator;

  const std::string first = FirstCharacterAsUtf8(symbol, codeset);
  if (first.empty()) return kDefaultSeparator;
  const Cp1250String converted = Utf8ToCp1250(first);
  if (converted.size() != 1 || (converted[0] == '?' && first != "?")) return kDefaultSeparator;
  if (!IsUsableDecimalSeparator(converted[0])) {
    if (refused != nullptr) *refused = first;
    return kDefaultSeparator;
  }
  return converted[0];
}

char UserDecimalSeparator() {
  std::string refused;
  const char separator = DecimalSeparatorOf("", &refused);
  static std::atomic<bool> told{false};
  if (!refused.empty() && !told.exchange(true)) {
    std::fprintf(stderr, "%s: the decimal separator '%s' of the regional settings could be read as part of a number or is blank; '.' is used instead\n",
                 program_invocation_short_name, TerminalText(refused).c_str());
  }
  return separator;
}

}  // namespace runtime
