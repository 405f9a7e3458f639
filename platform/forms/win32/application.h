#pragma once
// The Win32 side of the application object: the hidden application window
// that carries the title and icon on the taskbar, the loop, the error box.
#include "platform/forms/application.h"

struct HWND__;

namespace forms::native {

// The application window, which owns the forms and the boxes; nullptr
// where there is no application object.
HWND__* ApplicationHandle();

}  // namespace forms::native
