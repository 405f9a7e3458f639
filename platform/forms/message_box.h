#pragma once
// The simple message box.
// Each back end gives it on its own toolkit; the build picks one (back_end.h).
#include "platform/forms/back_end.h"
#if defined(FORMS_WIN32)
#include "platform/forms/win32/message_box.h"
#elif defined(FORMS_QT)
#include "platform/forms/qt/message_box.h"
#endif
