#pragma once
// Forms: top-level windows built from a form description.
// Each back end gives it on its own toolkit; the build picks one (back_end.h).
#include "platform/forms/back_end.h"
#if defined(FORMS_WIN32)
#include "platform/forms/win32/form.h"
#elif defined(FORMS_QT)
#include "platform/forms/qt/form.h"
#endif
