#include "platform/forms/box_text.h"

namespace forms {

std::string BoxClipboardText(std::string_view caption, std::string_view text,
                             const std::vector<std::string_view>& buttons) {
  const std::string rule = std::string(27, '-') + "\r\n";
  std::string copied = rule;
  copied.append(caption).append("\r\n").append(rule);
  copied.append(text).append("\r\n").append(rule);
  for (std::string_view button : buttons) copied.append(button).append("   ");
  copied.append("\r\n").append(rule);
  return copied;
}

}  // namespace forms
