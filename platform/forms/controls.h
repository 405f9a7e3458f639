#pragma once
// The standard controls a form description can create.
// Each back end gives it on its own toolkit; the build picks one (back_end.h).
#include "platform/forms/back_end.h"
#if defined(FORMS_WIN32)
#include "platform/forms/win32/controls.h"
#elif defined(FORMS_QT)
#include "platform/forms/qt/controls.h"
#endif
