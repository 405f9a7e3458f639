#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <stdexcept>
#include <string>

#include "charset.h"

namespace runtime {
namespace {

constexpr char kDefaultSeparator = '.';

// The length in bytes of the first character of `s` in the locale's codeset.
std::size_t FirstCharacterLength(const std::string& s, const std::string& codeset) {
  if (codeset != "UTF-8") return 1;  // the locales whose symbols we can read are single-byte otherwise
  return Utf8SequenceLength(s[0]);
}

}  // namespace

char DecimalSeparatorOf(const char* localeName) {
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

  const std::string first = symbol.substr(0, FirstCharacterLength(symbol, codeset));
  Cp1250String converted;
  try {
    converted = ToCp1250(first, codeset.c_str());
  } catch (const std::runtime_error&) {  // a codeset iconv does not know
    return kDefaultSeparator;
  }
  if (converted.size() != 1 || (converted[0] == '?' && first != "?")) return kDefaultSeparator;
  return converted[0];
}

}  // namespace runtime
