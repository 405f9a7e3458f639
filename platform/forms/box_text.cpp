#include "platform/forms/box_text.h"

namespace forms {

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
