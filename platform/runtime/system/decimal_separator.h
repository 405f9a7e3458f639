#pragma once
// The user's decimal separator, from the regional settings.
#include <optional>
#include <string>

namespace runtime {

// Whether a Windows-1250 character can separate the decimals of an entry: not
// one that could be read as part of a number (a digit, a sign, 'e', 'E'), nor a
// blank or an invisible one (space, no-break space, soft hyphen, control codes).
bool IsUsableDecimalSeparator(char c);

// Why the regional settings' decimal symbol was not taken.
enum class SeparatorRefusal {
  None,          // taken, or the settings could not be read at all (an unknown locale)
  Empty,         // the symbol is empty
  NoCp1250Form,  // its first character has no Windows-1250 form (U+066B, a zero-width space)
  Unusable,      // not IsUsableDecimalSeparator (a digit, a blank)
};
struct RefusedSeparator {
  SeparatorRefusal why = SeparatorRefusal::None;
  std::string symbol;  // the first character of the symbol refused, UTF-8
};

// The first character of the decimal symbol of the named locale, in
// Windows-1250; '.' when the locale is not known, gives no symbol, its symbol
// has no single-byte form, or is not usable (above). "" names the user's
// settings: on Linux LC_ALL, LC_NUMERIC, LANG, the first one set (only the
// numeric category is read, so LC_CTYPE or others naming a locale that is not
// installed do not matter); on Windows the user's regional settings. Reads
// them afresh on every call and changes no global state. When `refused` is
// given, it receives why a symbol that was read was not taken.
// Ex (Linux): "cs_CZ.UTF-8" -> ','; "C" -> '.'; "xx_XX" -> '.'.
// Ex (Windows): "cs-CZ" -> ','; "en-US" -> '.'; "xx-XX" -> '.'.
char DecimalSeparatorOf(const char* localeName, RefusedSeparator* refused = nullptr);

// The line on standard error that tells the user of a refused symbol, without
// its line end. Ex: "koule: the decimal separator '0' of the regional settings
// could be read as part of a number or is blank; '.' is used instead".
std::string RefusedSeparatorLine(const RefusedSeparator& refused);

// The user's decimal separator: DecimalSeparatorOf(""). The first time the
// settings' symbol is refused, one line on standard error says so.
char UserDecimalSeparator();

namespace detail {
// The first character of the named locale's decimal symbol as UTF-8, "" when
// the symbol is empty, nothing when the system cannot tell it. One per
// operating system.
std::optional<std::string> DecimalSymbolFirstCharacter(const char* localeName);
}  // namespace detail

}  // namespace runtime
