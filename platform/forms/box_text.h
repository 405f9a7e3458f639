#pragma once
// What Ctrl+C copies from a message box: the system box's layout, lines
// ending in `lineEnd` (CR LF on Windows, LF on X), rules of 27 dashes between caption, text and buttons, the
// buttons' captions each followed by three blanks.
// Ex: ("koule", "Hi", {"OK"}) -> "---------------------------\r\nkoule\r\n
//     ---------------------------\r\nHi\r\n---------------------------\r\n
//     OK   \r\n---------------------------\r\n"
#include <string>
#include <string_view>
#include <vector>

namespace forms {

std::string BoxClipboardText(std::string_view caption, std::string_view text,
                             const std::vector<std::string_view>& buttons, std::string_view lineEnd = "\r\n");

}  // namespace forms
