#include "platform/runtime/system/decimal_separator.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace runtime {
namespace {

// Room for any decimal symbol the regional settings accept (at most three characters).
constexpr DWORD kSymbolCharacters = 16;

// The first character of `symbol` as UTF-8 (a surrogate pair taken whole), ""
// for an empty symbol, nothing when it cannot be converted.
std::optional<std::string> FirstCharacterAsUtf8(std::wstring_view symbol) {
  if (symbol.empty()) return std::string();
  const int units = IS_HIGH_SURROGATE(symbol[0]) && symbol.size() > 1 ? 2 : 1;
  char utf8[8];
  const int size = WideCharToMultiByte(CP_UTF8, 0, symbol.data(), units, utf8, sizeof utf8, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  return std::string(utf8, static_cast<std::size_t>(size));
}

// The decimal symbol of a locale, or nothing when the system does not know it.
std::optional<std::wstring> LocaleSymbol(const wchar_t* localeName) {
  wchar_t symbol[kSymbolCharacters];
  const int length = GetLocaleInfoEx(localeName, LOCALE_SDECIMAL, symbol, kSymbolCharacters);
  if (length <= 0) return std::nullopt;
  return std::wstring(symbol);
}

// The user's decimal symbol as the regional settings store it now. Read from
// the registry rather than through GetLocaleInfoEx alone because Wine keeps
// the user's locale values that a process read first for its whole life, so
// after a settings change ("intl" in WM_SETTINGCHANGE) the call would still
// give the old symbol; Windows writes this value before it announces the change.
std::optional<std::wstring> StoredUserSymbol() {
  wchar_t symbol[kSymbolCharacters];
  DWORD bytes = sizeof symbol;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"sDecimal", RRF_RT_REG_SZ, nullptr, symbol,
                   &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(symbol);
}

// A locale name given in the program's narrow form ("cs-CZ"), widened; ASCII only.
std::optional<std::wstring> WideLocaleName(const char* name) {
  std::wstring wide;
  for (const char* c = name; *c != '\0'; ++c) {
    if (static_cast<unsigned char>(*c) >= 0x80) return std::nullopt;
    wide += static_cast<wchar_t>(*c);
  }
  return wide;
}

}  // namespace

namespace detail {

std::optional<std::string> DecimalSymbolFirstCharacter(const char* localeName) {
  std::optional<std::wstring> symbol;
  if (localeName[0] == '\0') {
    symbol = StoredUserSymbol();
    if (!symbol) symbol = LocaleSymbol(LOCALE_NAME_USER_DEFAULT);
  } else if (const std::optional<std::wstring> name = WideLocaleName(localeName)) {
    symbol = LocaleSymbol(name->c_str());
  }
  if (!symbol) return std::nullopt;
  return FirstCharacterAsUtf8(*symbol);
}

}  // namespace detail
}  // namespace runtime
