#include "platform/forms/win32/application.h"

#include <string>

#include "platform/forms/win32/native.h"

namespace forms {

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
// The hidden application window, zero size in the middle of the screen: on
// the taskbar only.
class ApplicationWindow : public Toolkit {
 public:
  ApplicationWindow();
  ~ApplicationWindow() override;
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  // The application object's, or nullptr.
  static ApplicationWindow* Instance() {
    return Application != nullptr ? static_cast<ApplicationWindow*>(Application->BackEnd()) : nullptr;
  }
  HWND Handle() const { return handle_; }

  void MainFormAdopted(TForm& /*form*/) override {}
  // Shows the main window as the starting process asked (maximised for show
  // command 3, minimised for 7, else normally).
  void RunLoop(TForm* mainForm) override;
  // Posts the quit message: the loop ends once it reaches it.
  void Quit() override { PostQuitMessage(0); }
  void LoopEnded() override { ShowWindow(handle_, SW_HIDE); }
  // The system's message box, owned by the application window; the other
  // windows are disabled meanwhile and the window that was active is active again after.
  void ShowErrorBox(const runtime::Cp1250String& text) override;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::wstring title_;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  HWND handle_ = nullptr;
};

LRESULT CALLBACK ApplicationWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ApplicationWindow* self = Instance();
  if (self == nullptr || self->handle_ != window)
    return DefWindowProcW(window, message, wParam, lParam);
  return native::Guarded([&] { return self->Message(window, message, wParam, lParam); });
}

LRESULT ApplicationWindow::Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:  // the taskbar entry's close command closes the main form
      if (Application->MainForm() != nullptr) Application->MainForm()->Close();
      return 0;
    case WM_SIZE:
      // The taskbar entry minimised or restored: the forms go and come with it
      // (the system does so too; done here so that every Windows does).
      if (wParam == SIZE_MINIMIZED) {
        ShowOwnedPopups(window, FALSE);
      } else if (wParam == SIZE_RESTORED) {
        ShowOwnedPopups(window, TRUE);
        const TForm* form = Application->MainForm();
        if (form != nullptr && !Application->Terminated() && !IsWindowVisible(form->Handle()))
          ShowWindow(form->Handle(), SW_SHOWNORMAL);  // started minimised
      }
      return 0;
    case WM_SETTINGCHANGE:
      // The thread's locale back to the user's default, then the separator afresh.
      SetThreadLocale(GetUserDefaultLCID());
      Application->ReadSettings();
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
}

ApplicationWindow::ApplicationWindow() {
  title_ = native::WideFromCp1250(Application->Title());
  icon_ = LoadMainIcon(GetSystemMetrics(SM_CXICON));
  smallIcon_ = LoadMainIcon(GetSystemMetrics(SM_CXSMICON));
  SetThreadLocale(GetUserDefaultLCID());  // the separator is read in the user's locale

  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = Proc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hIcon = icon_;
  type.hIconSm = smallIcon_;
  type.lpszClassName = kWindowClass;
  RegisterClassExW(&type);
  handle_ = CreateWindowExW(0, kWindowClass, title_.c_str(), WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (handle_ == nullptr) {
    throw runtime::Exception("cannot create the application window (error " + std::to_string(GetLastError()) + ")");
  }
  SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

ApplicationWindow::~ApplicationWindow() {
  if (handle_ != nullptr) DestroyWindow(handle_);
}

void ApplicationWindow::RunLoop(TForm* mainForm) {
  const int show = StartupShowCommand();
  if (show != kShowMinNoActive) ShowWindow(handle_, SW_SHOWNORMAL);  // the taskbar entry
  if (mainForm != nullptr) {
    const HWND form = mainForm->Handle();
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
}

void ApplicationWindow::ShowErrorBox(const runtime::Cp1250String& text) {
  ReleaseCapture();
  const std::wstring shown = native::WideFromCp1250(text);
  const native::OtherWindowsDisabled disabled;
  MessageBoxW(handle_, shown.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace

std::unique_ptr<Toolkit> StartToolkit(int& /*argc*/, char** /*argv*/) { return std::make_unique<ApplicationWindow>(); }

HWND native::ApplicationHandle() {
  const ApplicationWindow* window = ApplicationWindow::Instance();
  return window != nullptr ? window->Handle() : nullptr;
}

}  // namespace forms
