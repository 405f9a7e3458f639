/*
 * Turns a locale's decimal symbol into one Windows-1250 byte, with '.' as the fallback. The
 * system-specific detail function supplies the symbol's first character as UTF-8, which is
 * converted and then tested; the first step to fail leaves its reason and the symbol in
 * RefusedSeparator. UserDecimalSeparator runs this on the user's settings and reports a refusal at
 * most once per process.
 */
#include "platform/runtime/system/decimal_separator.h"

#include <atomic>
#include <cstdio>

#include "platform/runtime/system/application_title.h"
#include "platform/runtime/text/charset.h"
#include "platform/runtime/text/terminal_text.h"

namespace runtime {
namespace {

constexpr char kDefaultSeparator = '.';

// " (U+200B)" for a character outside ASCII: many of those without a
// Windows-1250 form are invisible or turn the text around.
std::string CodePointNote(const std::string& utf8) {
  if (utf8.empty()) return {};
  const char32_t cp = DecodeUtf8(utf8).codePoint;
  if (cp < 0x80 || cp == kMalformedUtf8) return {};
  // The longest note, " (U+10FFFF)", takes 11 characters and the terminator.
  char note[16];
  std::snprintf(note, sizeof note, " (U+%04X)", static_cast<unsigned>(cp));
  return note;
}

}  // namespace

bool IsUsableDecimalSeparator(char c) {
  // Compared unsigned: where char is signed, bytes from 0x80 up would be negative and count as
  // control codes.
  const auto code = static_cast<unsigned char>(c);
  constexpr unsigned char kNoBreakSpace = 0xA0, kSoftHyphen = 0xAD;  // their Windows-1250 codes
  const bool number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E';
  const bool blank = c == ' ' || code == kNoBreakSpace || code == kSoftHyphen || code < 32 || code == 127;
  return !number && !blank;
}

char DecimalSeparatorOf(const char* localeName, RefusedSeparator* refused) {
  RefusedSeparator ignored;
  RefusedSeparator& out = refused != nullptr ? *refused : ignored;
  // Clears what an earlier call left, so an unreadable locale reports None.
  out = {};
  const std::optional<std::string> first = detail::DecimalSymbolFirstCharacter(localeName);
  if (!first) return kDefaultSeparator;  // nothing read: nothing to tell
  out.symbol = *first;
  if (first->empty()) {
    out.why = SeparatorRefusal::Empty;
    return kDefaultSeparator;
  }
  const Cp1250String converted = Utf8ToCp1250(*first);  // empty for a dropped (tag) character
  // An unmapped character such as U+066B converts to the single byte 0x98, which passes both the
  // size test and IsUsableDecimalSeparator, so it must be caught here.
  if (converted.size() != 1 || converted[0] == kNoCp1250Form) {
    out.why = SeparatorRefusal::NoCp1250Form;
    return kDefaultSeparator;
  }
  if (!IsUsableDecimalSeparator(converted[0])) {
    out.why = SeparatorRefusal::Unusable;
    return kDefaultSeparator;
  }
  // The symbol was stored early for the refusals above; a taken one leaves the struct empty.
  out.symbol.clear();
  return converted[0];
}

std::string RefusedSeparatorLine(const RefusedSeparator& refused) {
  const std::string program = TerminalText(Cp1250ToUtf8(ApplicationTitle()));
  const std::string symbol = "'" + TerminalText(refused.symbol) + "'";
  std::string why;
  switch (refused.why) {
    case SeparatorRefusal::None: return {};
    case SeparatorRefusal::Empty: why = "the decimal separator of the regional settings is empty"; break;
    case SeparatorRefusal::NoCp1250Form:
      why = "the decimal separator " + symbol + CodePointNote(refused.symbol) +
            " of the regional settings has no Windows-1250 form";
      break;
    case SeparatorRefusal::Unusable:
      why = "the decimal separator " + symbol +
            " of the regional settings could be read as part of a number or is blank";
      break;
  }
  return program + ": " + why + "; '.' is used instead";
}

char UserDecimalSeparator() {
  RefusedSeparator refused;
  const char separator = DecimalSeparatorOf("", &refused);
  static std::atomic<bool> told{false};
  // The flag is touched only after a refusal, so good settings don't use up the notice; exchange
  // lets one thread alone print.
  if (refused.why != SeparatorRefusal::None && !told.exchange(true))
    std::fprintf(stderr, "%s\n", RefusedSeparatorLine(refused).c_str());
  return separator;
}

}  // namespace runtime
