#pragma once
// The user's decimal separator, from the regional settings of the environment.
namespace runtime {

// The first character of the decimal symbol of the named locale, in
// Windows-1250; '.' when the locale is not installed, gives no symbol, or its
// symbol has no single-byte form. "" names the user's settings: on Linux
// LC_ALL, LC_NUMERIC, LANG, the first one set (only the numeric category is
// read, so LC_CTYPE or others naming a locale that is not installed do not
// matter); on Windows the user's regional settings. Reads them afresh on
// every call and changes no global state.
// Ex (Linux): "cs_CZ.UTF-8" -> ','; "C" -> '.'; "xx_XX" -> '.'.
// Ex (Windows): "cs-CZ" -> ','; "en-US" -> '.'; "xx-XX" -> '.'.
char DecimalSeparatorOf(const char* localeName);

// The user's decimal separator: DecimalSeparatorOf("").
inline char UserDecimalSeparator() { return DecimalSeparatorOf(""); }

}  // namespace runtime
