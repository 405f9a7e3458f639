#pragma once
// The simple message box.
// Each back end gives it on its own toolkit; the build picks one (FORMS_WIN32).
#if defined(FORMS_WIN32)
#include "platform/forms/win32/message_box.h"
#else
#include "platform/forms/qt/message_box.h"
#endif
