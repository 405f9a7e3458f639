#pragma once
// The application object: start-up, the forms it owns, the message loop, the
// error display and the end.
// Each back end gives it on its own toolkit; the build picks one (FORMS_WIN32).
#if defined(FORMS_WIN32)
#include "platform/forms/win32/application.h"
#else
#include "platform/forms/qt/application.h"
#endif
