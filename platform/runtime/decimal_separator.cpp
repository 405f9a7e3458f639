#include "decimal_separator.h"

#include <atomic>
#include <cstdio>

#include "application_title.h"
#include "charset.h"
#include "terminal_text.h"

namespace runtime {
namespace {

constexpr char kDefaultSeparator = '.';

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
  const std::string first = detail::DecimalSymbolFirstCharacter(localeName);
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
                 TerminalText(Cp1250ToUtf8(ApplicationTitle())).c_str(), TerminalText(refused).c_str());
  }
  return separator;
}

}  // namespace runtime
