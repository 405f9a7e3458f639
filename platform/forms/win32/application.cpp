#include "platform/forms/win32/application.h"

#include <string>

#include "platform/forms/box_text.h"
#include "platform/forms/win32/message_box.h"
#include "platform/forms/win32/native.h"
#include "platform/runtime/arithmetic/fpu_environment.h"
#include "platform/runtime/system/application_title.h"
#include "platform/runtime/system/decimal_separator.h"

namespace forms {

TApplication* Application = nullptr;

namespace {
constexpr wchar_t kWindowClass[] = L"TApplication";
// Posted to the application window when it is activated: the activation goes
// on to the window the user works in.
constexpr UINT kPassActivation = WM_APP + 1;

// Show commands the starting process may pass.
constexpr int kShowMaximized = 3;       // SW_SHOWMAXIMIZED
constexpr int kShowMinNoActive = 7;     // SW_SHOWMINNOACTIVE

int StartupShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
}

HICON LoadMainIcon(int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0));
}
}  // namespace

struct ApplicationWindow {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TApplication* application = Application;
    if (application == nullptr || application->handle_ != window) return DefWindowProcW(window, message, wParam, lParam);
    return native::Guarded([&]() -> LRESULT {
      switch (message) {
        case WM_CLOSE:  // the taskbar entry's close command closes the main form
          if (application->mainForm_ != nullptr) application->mainForm_->Close();
          return 0;
        case WM_SIZE:
          // The taskbar entry minimised or restored: the forms go and come with it
          // (the system does so too; done here so that every Windows does).
          if (wParam == SIZE_MINIMIZED) {
            ShowOwnedPopups(window, FALSE);
          } else if (wParam == SIZE_RESTORED) {
            ShowOwnedPopups(window, TRUE);
            const TForm* form = application->mainForm_;
            if (form != nullptr && !application->terminated_ && !IsWindowVisible(form->Handle()))
              ShowWindow(form->Handle(), SW_SHOWNORMAL);  // started minimised
          }
          return 0;
        case WM_SETTINGCHANGE:
          application->ReadSettings();
          return 0;
        case WM_ACTIVATE:
          if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(window, kPassActivation, 0, 0);
          return 0;
        case kPassActivation: {
          // The last window of ours that was active: the main form, or a box over it.
          const HWND popup = GetLastActivePopup(window);
          if (GetActiveWindow() == window && popup != window && IsWindowVisible(popup) && IsWindowEnabled(popup))
            SetActiveWindow(popup);
          return 0;
        }
      }
      return DefWindowProcW(window, message, wParam, lParam);
    });
  }
};

TApplication::TApplication() {
  runtime::SetFloatingPointEnvironment();
  Application = this;
  title_ = native::WideFromCp1250(runtime::ApplicationTitle());
  icon_ = LoadMainIcon(GetSystemMetrics(SM_CXICON));
  smallIcon_ = LoadMainIcon(GetSystemMetrics(SM_CXSMICON));
  ReadSettings();

  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = ApplicationWindow::Proc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hIcon = icon_;
  type.hIconSm = smallIcon_;
  type.lpszClassName = kWindowClass;
  RegisterClassExW(&type);
  // Zero size, in the middle of the screen: on the taskbar only.
  handle_ = CreateWindowExW(0, kWindowClass, title_.c_str(), WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (handle_ == nullptr) {
    Application = nullptr;
    throw runtime::Exception("cannot create the application window (error " + std::to_string(GetLastError()) + ")");
  }
  SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

TApplication::~TApplication() {
  DestroyForms();
  if (handle_ != nullptr) DestroyWindow(handle_);
  Application = nullptr;
}

void TApplication::ReadSettings() {
  // The thread's locale back to the user's default, then the separator afresh.
  SetThreadLocale(GetUserDefaultLCID());
  decimalSeparator_ = runtime::UserDecimalSeparator();
}

void TApplication::DestroyForms() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
  forms_.clear();
  mainForm_ = nullptr;
}

void TApplication::Adopt(TForm* form) {
  forms_.push_back(form);
  if (mainForm_ == nullptr) mainForm_ = form;
}

int TApplication::Run() {
  const int show = StartupShowCommand();
  if (show != kShowMinNoActive) ShowWindow(handle_, SW_SHOWNORMAL);  // the taskbar entry
  if (mainForm_ != nullptr) {
    const HWND form = mainForm_->Handle();
    if (show == kShowMaximized) {
      ShowWindow(form, SW_SHOWMAXIMIZED);
    } else if (show == kShowMinNoActive) {
      ShowWindow(handle_, SW_SHOWMINNOACTIVE);  // the form is shown once the entry is restored
    } else {
      ShowWindow(form, SW_SHOWNORMAL);
    }
    UpdateWindow(form);
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (native::HandleFormKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  for (TForm* form : forms_) ShowWindow(form->Handle(), SW_HIDE);
  ShowWindow(handle_, SW_HIDE);
  DestroyForms();
  return 0;
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::ShowException(const runtime::Exception& e) {
  if (terminated_) return;  // the program is ending
  ReleaseCapture();
  // The error keeps its whole message; the box shows what fits on a screen.
  // (Elision keeps the last character, which decides the full stop.)
  const std::wstring text =
      native::WideFromCp1250(VisibleInBox(runtime::ErrorDisplayText(runtime::ElideForDisplay(e.Message()))));
  const native::OtherWindowsDisabled disabled;
  MessageBoxW(handle_, text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace forms
