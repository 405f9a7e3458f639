#include "platform/forms/win32/message_box.h"

#include <algorithm>
#include <optional>

#include "platform/forms/box_text.h"
#include "platform/forms/win32/native.h"

namespace forms {
namespace {

// The box's measures at 96 dpi, grown with the system's density.
constexpr int kMargin = 12;        // around the text and below the button
constexpr int kGap = 12;           // between the text and the button
constexpr int kButtonWidth = 75;   // the system's push button: 50 x 14 dialog units
constexpr int kButtonHeight = 23;  //   in its 8-point message font
constexpr int kTextId = 0xFFFF;    // the static text's id, as dialogs number theirs

// An empty dialog template: the dialog manager gives the box its keyboard
// (Enter for the default button, Esc for IDCANCEL, Space on the focused
// button), and the box is a dialog (#32770) as the system's boxes are.
struct alignas(4) EmptyDialog {
  DLGTEMPLATE dialog;
  WORD menu = 0, windowClass = 0, title = 0;
};

struct Box {
  std::wstring text;
  std::wstring caption;
  HFONT font = nullptr;
  bool done = false;
};

int Scale(int v, int dpi) { return MulDiv(v, dpi, 96); }

// The message font of the system's boxes, at the system's density.
HFONT MessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Lays the box out: the text at its wrapped size, the button centred below,
// the whole box centred on the screen.
void Layout(HWND box, const Box& state) {
  const HWND text = GetDlgItem(box, kTextId), ok = GetDlgItem(box, IDOK);
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  const HGDIOBJ old = SelectObject(screen, state.font);
  const int wrapWidth = GetSystemMetrics(SM_CXSCREEN) / 2;
  RECT extent{0, 0, wrapWidth, 0};
  DrawTextW(screen, state.text.c_str(), static_cast<int>(state.text.size()), &extent,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);

  const int margin = Scale(kMargin, dpi), buttonWidth = Scale(kButtonWidth, dpi), buttonHeight = Scale(kButtonHeight, dpi);
  const int textWidth = std::min<int>(extent.right - extent.left, wrapWidth);
  const int textHeight = extent.bottom - extent.top;
  const int clientWidth = std::max(textWidth, buttonWidth) + 2 * margin;
  const int clientHeight = margin + textHeight + Scale(kGap, dpi) + buttonHeight + margin;
  MoveWindow(text, margin, margin, textWidth, textHeight, FALSE);
  MoveWindow(ok, (clientWidth - buttonWidth) / 2, margin + textHeight + Scale(kGap, dpi), buttonWidth, buttonHeight, FALSE);

  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
               width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<Box*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      SetWindowTextW(box, state->caption.c_str());
      const HINSTANCE instance = GetModuleHandleW(nullptr);
      const HWND text = CreateWindowExW(0, L"STATIC", state->text.c_str(),
                                        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0, 0, 0, 0, box,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), instance, nullptr);
      const HWND ok = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
                                      box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
      SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
      SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
      SendMessageW(box, DM_SETDEFID, IDOK, 0);
      Layout(box, *state);
      SetFocus(ok);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (state != nullptr && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) state->done = true;
      return TRUE;
    case WM_CLOSE:
      if (state != nullptr) state->done = true;
      return TRUE;
  }
  return FALSE;
}

bool IsCopyKey(const MSG& message) {
  return message.message == WM_KEYDOWN && (message.wParam == 'C' || message.wParam == VK_INSERT) &&
         GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
}

// Caption and text onto the clipboard, in the system box's layout.
void CopyBox(HWND box, const Box& state) {
  const std::wstring copied = native::WideFromUtf8(
      BoxClipboardText(native::Utf8FromWide(state.caption), native::Utf8FromWide(state.text), {"OK"}));
  if (!OpenClipboard(box)) return;
  EmptyClipboard();
  const SIZE_T bytes = (copied.size() + 1) * sizeof(wchar_t);
  if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* data = GlobalLock(memory)) {
      std::copy_n(copied.c_str(), copied.size() + 1, static_cast<wchar_t*>(data));
      GlobalUnlock(memory);
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

}  // namespace

void ShowBox(const std::wstring& text) {
  if (Application != nullptr && Application->Terminated()) return;  // the program is ending
  Box state;
  state.text = text;
  state.caption = Application != nullptr ? native::WideFromCp1250(Application->Title()) : std::wstring();
  state.font = MessageFont();
  EmptyDialog empty{};
  empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const HWND owner = native::ApplicationHandle();
  std::optional<native::OtherWindowsDisabled> disabled(std::in_place);
  const HWND box = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, owner, BoxProc,
                                              reinterpret_cast<LPARAM>(&state));
  if (box != nullptr) {
    ShowWindow(box, SW_SHOW);
    MSG message;
    while (!state.done && IsWindow(box)) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got <= 0) {  // the quit message is the main loop's: hand it on
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      if (IsCopyKey(message) && (message.hwnd == box || IsChild(box, message.hwnd))) {
        CopyBox(box, state);
        continue;
      }
      if (!IsDialogMessageW(box, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
  }
  // The other windows are enabled (and the active one activated) before the
  // box goes, so that the activation stays with the program.
  disabled.reset();
  if (box != nullptr) DestroyWindow(box);
  DeleteObject(state.font);
}

void ShowMessage(const runtime::Cp1250String& text) { ShowBox(native::WideFromCp1250(text)); }

}  // namespace forms
