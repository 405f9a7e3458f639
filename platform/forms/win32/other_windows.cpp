#include "platform/forms/win32/native.h"

namespace forms::native {
namespace {
BOOL CALLBACK DisableOne(HWND window, LPARAM list) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}
}  // namespace

OtherWindowsDisabled::OtherWindowsDisabled() : previouslyActive_(GetActiveWindow()) {
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled_));
  for (HWND window : disabled_) EnableWindow(window, FALSE);
}

OtherWindowsDisabled::~OtherWindowsDisabled() {
  // Enabled before the box goes, so that the system hands activation back to
  // one of ours rather than another program's window.
  for (HWND window : disabled_)
    if (IsWindow(window)) EnableWindow(window, TRUE);
  if (previouslyActive_ != nullptr && IsWindow(previouslyActive_) && IsWindowVisible(previouslyActive_))
    SetActiveWindow(previouslyActive_);
}

}  // namespace forms::native
