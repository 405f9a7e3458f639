#pragma once
// The user's decimal separator, from the regional settings of the environment.
#include <string>

namespace runtime {

// Whether a Windows-1250 character can separate the decimals of an entry: not
// one that could be read as part of a number (a digit, a sign, 'e', 'E'), nor a
// blank or an invisible one (space, no-break space, soft hyphen, control codes).
bool IsUsableDecimalSeparator(char c);

// The first character of the decimal symbol of the named locale, in
// Windows-1250; '.' when the locale is not installed, gives no symbol, its
// symbol has no single-byte form, or is not usable (above). "" names the
// user's settings (LC_ALL, LC_NUMERIC, LANG, the first one set; only the
// numeric category is read, so LC_CTYPE or others naming a locale that is not
// installed do not matter). Reads them afresh on every call and changes no
// global state. When `refused` is given, it receives the UTF-8 form of a
// symbol that was read but is not usable, else it is cleared.
// Ex: "cs_CZ.UTF-8" -> ','; "C" -> '.'; "xx_XX" -> '.'.
char DecimalSeparatorOf(const char* localeName, std::string* refused = nullptr);

// The user's decimal separator: DecimalSeparatorOf(""). The first time the
// settings' symbol is refused, one line on standard error says so.
char UserDecimalSeparator();

}  // namespace runtime
