#pragma once
// The simple message box: the program's own modal dialog, built from native
// controls (the error display is the system's box, in application.h).
#include <string>

#include "platform/runtime/text/cp1250_string.h"

namespace forms {

// Shows `text` in a modal box under the application title: no icon, the text
// left-aligned in the system's message font, wrapping at words at half the
// screen's width (a longer word is broken), one centred "OK" that is both the
// default and the cancel button, so Enter, Esc, Space and the close box all
// press it. Centred on the screen; while it is open the application's other
// windows are disabled, and the window that was active is active again after.
// Ctrl+C copies caption and text as the system's box does. Returns once dismissed.
void ShowBox(const std::wstring& text);

// The simple message box: `text` (Windows-1250).
void ShowMessage(const runtime::Cp1250String& text);

}  // namespace forms
