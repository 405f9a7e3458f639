#include "platform/forms/box_text.h"

namespace forms {

runtime::Cp1250String VisibleInBox(runtime::Cp1250String text) {
  constexpr unsigned char kDelete = 0x7F, kSoftHyphen = 0xAD;  // Windows-1250 codes
  for (char& c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == kDelete || code == kSoftHyphen) c = '?';
  }
  return text;
}

runtime::Cp1250String ErrorBoxText(const runtime::Exception& e) {
  // The error keeps its whole message; the box shows what fits on a screen.
  // Elision keeps the last character, which decides the full stop.
  return VisibleInBox(runtime::ErrorDisplayText(runtime::ElideForDisplay(e.Message())));
}

std::string BoxClipboardText(std::string_view caption, std::string_view text,
                             const std::vector<std::string_view>& buttons, std::string_view lineEnd) {
  const std::string rule = std::string(27, '-').append(lineEnd);
  std::string copied = rule;
  copied.append(caption).append(lineEnd).append(rule);
  copied.append(text).append(lineEnd).append(rule);
  for (std::string_view button : buttons) copied.append(button).append("   ");
  copied.append(lineEnd).append(rule);
  return copied;
}

}  // namespace forms
