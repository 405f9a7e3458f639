#pragma once
// The simple message box.
#include "platform/runtime/extended.h"

namespace forms {

// Shows `text` (Windows-1250) in a modal box under the application title,
// without an icon: the text left-aligned in the message font, wrapping at words
// at half the screen's width, and one centred "OK" that Enter, Esc, Space and
// the close box all press. Centred on the screen; returns once dismissed.
void ShowMessage(const runtime::Cp1250String& text);

}  // namespace forms
