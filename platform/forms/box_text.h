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

#include "platform/runtime/text/cp1250_string.h"
#include "platform/runtime/text/exceptions.h"

namespace forms {

// Every character of a box's text is seen: those a label drops or draws as
// nothing or alike (control codes, DEL, the soft hyphen) show as '?', as
// characters without a Windows-1250 form already do. A Windows-1250 text in,
// one of the same length out. Ex: "1\xAD" "2\0" -> "1?2?".
runtime::Cp1250String VisibleInBox(runtime::Cp1250String text);

// What the error display shows of `e`, on every back end: the message as
// much as a box can take (ElideForDisplay), with its full stop
// (ErrorDisplayText), every character visible. Ex: "a\tb" -> "a?b.".
runtime::Cp1250String ErrorBoxText(const runtime::Exception& e);

std::string BoxClipboardText(std::string_view caption, std::string_view text,
                             const std::vector<std::string_view>& buttons, std::string_view lineEnd = "\r\n");

}  // namespace forms
