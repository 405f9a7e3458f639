#pragma once
// Windows-1250 from one fixed table, for systems without iconv's converter
// modules; the same results as the iconv conversions in charset.h.
#include <string>
#include <string_view>

#include "cp1250_string.h"

namespace runtime {

Cp1250String Utf8ToCp1250ByTable(std::string_view utf8);
std::string Cp1250ToUtf8ByTable(std::string_view cp1250);

}  // namespace runtime
