#pragma once
// The standard controls a form description can create.
// Each back end gives it on its own toolkit; the build picks one (FORMS_WIN32).
#if defined(FORMS_WIN32)
#include "platform/forms/win32/controls.h"
#else
#include "platform/forms/qt/controls.h"
#endif
