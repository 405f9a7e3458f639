#include "platform/runtime/system/application_title.h"

namespace runtime {
namespace {

// Windows-1250 lower case of one character; other characters pass unchanged.
char Cp1250ToLower(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  unsigned char lower = c;
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
    lower = static_cast<unsigned char>(c + 0x20);  // ASCII, and Ŕ..Ţ -> ŕ..ţ (× excepted)
  } else if (c == 0x8A || (c >= 0x8C && c <= 0x8F)) {
    lower = static_cast<unsigned char>(c + 0x10);  // Š Ś Ť Ž Ź -> š ś ť ž ź
  } else if (c == 0xA3) {
    lower = 0xB3;  // Ł
  } else if (c == 0xA5) {
    lower = 0xB9;  // Ą
  } else if (c == 0xAA) {
    lower = 0xBA;  // Ş
  } else if (c == 0xAF) {
    lower = 0xBF;  // Ż
  } else if (c == 0xBC) {
    lower = 0xBE;  // Ľ
  }
  return static_cast<char>(lower);
}

}  // namespace

Cp1250String ApplicationTitleFromPath(std::string_view path, char separator) {
  const auto slash = path.rfind(separator);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  Cp1250String title(name);
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = Cp1250ToLower(title[i]);
  return title;
}

}  // namespace runtime
