#pragma once
// glibc's correctly rounded strtold in the "C" locale, the independent
// reference for conversions whose digits sum exactly.
#include <locale.h>
#include <stdlib.h>

#include <string>

namespace testing_support {

inline long double CLocaleStrtold(const std::string& text) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtold_l(text.c_str(), nullptr, c);
}

}  // namespace testing_support
