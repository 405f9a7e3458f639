#pragma once
// What the Win32 back end's own files share; the one header with <windows.h>.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE  // the wide forms of the system's names (IDC_ARROW, IDI_HAND)
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/win32/application.h"

namespace forms::native {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
// Windows-1250 through the runtime's own table, so that every build reads
// and writes the program's texts alike.
std::wstring WideFromCp1250(std::string_view cp1250);
std::string Cp1250FromWide(std::wstring_view wide);

// The current text of a window, of any length.
std::wstring WindowText(HWND window);

// A form's keyboard rules applied to a key message bound for one of its
// controls; true when the key was taken (and must not be dispatched).
bool HandleFormKey(const MSG& message);

// While alive, every other visible, enabled top-level window of this thread
// is disabled; afterwards they are enabled again and the window that was
// active before is activated again. Made before a box is shown.
class OtherWindowsDisabled {
 public:
  OtherWindowsDisabled();
  ~OtherWindowsDisabled();
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  HWND previouslyActive_;
  std::vector<HWND> disabled_;
};

// A window procedure's work run so that no C++ exception crosses the
// system's frames: every std::exception reaches the error display, as an
// event handler's does (an allocation failure as "Out of memory"). Only when
// not even the box can be shown is the failure dropped, and the program goes on.
template <class Work>
LRESULT Guarded(Work&& work, LRESULT failed = 0) noexcept {
  LRESULT result = failed;
  try {
    RunShowingErrors([&] { result = work(); }, [](const runtime::Exception& e) {
      if (Application != nullptr) Application->ShowException(e);
    });
  } catch (...) {  // not even the box could be shown: dropped, and the program goes on
  }
  return result;
}

}  // namespace forms::native
