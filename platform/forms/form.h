#pragma once
// Forms: top-level windows built from a form description.
// Each back end gives it on its own toolkit; the build picks one (FORMS_WIN32).
#if defined(FORMS_WIN32)
#include "platform/forms/win32/form.h"
#else
#include "platform/forms/qt/form.h"
#endif
