#include "platform/forms/win32/form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/form_check.h"
#include "platform/forms/keyboard_rules.h"
#include "platform/forms/layout.h"
#include "platform/forms/win32/native.h"

namespace forms {

struct TForm::Native {
  struct Control {
    std::unique_ptr<TControl> object;
    ControlKind kind;
    const PublishedMethod* onClick = nullptr;
  };
  std::vector<Control> controls;  // in creation order; a button's id is its index + 1
  std::vector<HWND> tabOrder;
  HWND lastFocus = nullptr;  // the control to focus when the form is activated again
  HFONT font = nullptr;
  int labelColor = COLOR_WINDOWTEXT;
  int backgroundColor = COLOR_BTNFACE;

  const Control* Find(HWND window) const {
    for (const Control& c : controls)
      if (c.object->Handle() == window) return &c;
    return nullptr;
  }
};

namespace {

// The description's colour names as the system's colour indexes.
int SystemColor(const std::string& name) {
  if (name == "clActiveCaption") return COLOR_ACTIVECAPTION;
  if (name == "clHighlight") return COLOR_HIGHLIGHT;
  if (name == "clBtnText") return COLOR_BTNTEXT;
  if (name == "clWindow") return COLOR_WINDOW;
  if (name == "clWindowText") return COLOR_WINDOWTEXT;
  return COLOR_BTNFACE;
}

TForm* FormOf(HWND window) { return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

// ---------------------------------------------------------------- the entry field

WNDPROC nativeEditProc = nullptr;
bool clicking = false;  // a mouse button is going down in an entry field

// Whole text selected on every focus but a click's; Enter and Esc do nothing.
LRESULT CALLBACK EntryFieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      clicking = true;
      const LRESULT result = CallWindowProcW(nativeEditProc, edit, message, wParam, lParam);
      clicking = false;
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CallWindowProcW(nativeEditProc, edit, message, wParam, lParam);
      if (!clicking) SendMessageW(edit, EM_SETSEL, 0, -1);
      return result;
    }
    case WM_CHAR:
      if (wParam == L'\r' || wParam == L'\n' || wParam == 0x1B) return 0;  // no beep either
      break;
  }
  return CallWindowProcW(nativeEditProc, edit, message, wParam, lParam);
}

// ---------------------------------------------------------------- the form's window

LRESULT FormMessage(TForm& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm::Native& native = form.Internals();
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) native.lastFocus = focus;
      } else if (!HIWORD(wParam)) {  // not while minimised
        HWND target = native.lastFocus;
        if (target == nullptr || !IsWindow(target)) target = native.tabOrder.empty() ? window : native.tabOrder.front();
        SetFocus(target);
        return 0;
      }
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        const TForm::Native::Control* control = native.Find(reinterpret_cast<HWND>(lParam));
        if (control != nullptr && control->onClick != nullptr) {
          Click(form, *control->onClick, *control->object);
        }
        return 0;
      }
      break;
    case WM_CTLCOLORSTATIC: {  // the prompt, on the form's colour
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(native.labelColor));
      SetBkColor(dc, GetSysColor(native.backgroundColor));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(native.backgroundColor));
    }
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(native.backgroundColor));
      return 1;
    }
    case WM_CLOSE:
      form.Close();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  TForm* form = FormOf(window);
  if (form == nullptr || form->Handle() == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return native::Guarded([&] { return FormMessage(*form, window, message, wParam, lParam); });
}

// One window class per form class, named after it.
void RegisterFormClass(const std::wstring& name) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = FormProc;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.lpszClassName = name.c_str();
  if (!RegisterClassExW(&type) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw FormError(native::Utf8FromWide(name) + ": cannot register the window class");
}

// The system's density: positions and fonts are given in its pixels, as the
// program declares itself aware of it.
int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The form's face in `charset`; `height` as CreateFontW takes it (negative: the
// characters' height, positive: the whole line's).
HFONT MakeFace(const detail::FormSettings& s, int height, DWORD charset) {
  const FontStyle style = StyleOf(s);
  return CreateFontW(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic, style.underline, style.strikeOut, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, native::WideFromUtf8(s.fontName).c_str());
}

// The extent of `text` in `font`: the height of "0" is the text height the layout follows.
SIZE TextExtent(HFONT font, const std::wstring& text) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  SIZE size{0, 0};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size;
}

// How many characters of `texts` `font` has no glyph for (all of them when it cannot be asked).
std::size_t MissingGlyphs(HFONT font, const std::vector<std::wstring>& texts) {
  std::size_t missing = 0;
  for (const std::wstring& text : texts) missing += text.size();
  if (font == nullptr) return missing;
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  if (old != nullptr) {  // NULL: not selected
    missing = 0;
    std::vector<WORD> glyphs;
    for (const std::wstring& text : texts) {
      if (text.empty()) continue;
      glyphs.assign(text.size(), 0);
      if (GetGlyphIndicesW(screen, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
          GDI_ERROR)
        missing += text.size();
      else
        missing += static_cast<std::size_t>(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}));
    }
    SelectObject(screen, old);
  }
  ReleaseDC(nullptr, screen);
  return missing;
}

struct FormFont {
  HFONT font;
  int textHeight;  // what the form's layout follows
};

// The form's font, able to show every character of the form's texts where the
// system has such a face. The face asked in the system's default character set
// serves where it can. On a system whose code page is not Central European it
// often lacks the Czech letters (ě, č, ř, ů); then the same face is asked in the
// Central European set (Windows-1250, the program's own), which the system may
// serve with another face. That one gets the largest size whose line is no
// taller than the default face's, and the form keeps the size the default face
// gives it, so that it looks the same on every system whatever face shows the
// letters.
FormFont MakeFont(const detail::FormSettings& s, int dpi, const std::vector<std::wstring>& texts) {
  const HFONT font = MakeFace(s, FontHeightFor(s, dpi), DEFAULT_CHARSET);
  const int textHeight = TextExtent(font, L"0").cy;
  const std::size_t missing = MissingGlyphs(font, texts);
  if (missing == 0) return {font, textHeight};
  // A line height asked is met or rounded up by a pixel or two; a few smaller ones are tried.
  for (int line = textHeight; line > 0 && line > textHeight - 4; --line) {
    const HFONT central = MakeFace(s, line, EASTEUROPE_CHARSET);
    if (central == nullptr) break;
    if (TextExtent(central, L"0").cy <= textHeight) {
      if (MissingGlyphs(central, texts) < missing) {
        DeleteObject(font);
        return {central, textHeight};
      }
      DeleteObject(central);
      break;
    }
    DeleteObject(central);
  }
  return {font, textHeight};
}

// The native control each kind is made of.
struct NativeControl {
  const wchar_t* windowClass;
  DWORD style;  // besides WS_CHILD | WS_VISIBLE
  DWORD extendedStyle;
  std::unique_ptr<TControl> (*make)();
};
const NativeControl& NativeControlOf(ControlKind kind) {
  static const NativeControl label{L"STATIC", SS_LEFT | SS_NOPREFIX, 0, []() -> std::unique_ptr<TControl> {
                                     return std::make_unique<TLabel>();
                                   }};
  static const NativeControl edit{L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE /* sunken */,
                                  []() -> std::unique_ptr<TControl> { return std::make_unique<TEdit>(); }};
  static const NativeControl button{L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, []() -> std::unique_ptr<TControl> {
                                      return std::make_unique<TButton>();
                                    }};
  return kind == ControlKind::Label ? label : kind == ControlKind::Edit ? edit : button;
}

DWORD FormStyle(const std::string& borderStyle) {
  if (borderStyle == "bsNone") return WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  const DWORD framed = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (borderStyle == "bsSizeable") return framed | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  if (borderStyle == "bsSingle") return framed | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  return framed | DS_MODALFRAME;  // bsDialog
}

}  // namespace

struct FormBuilder {
  // A control of `form`'s window (created), at its place for the form's text height.
  static TForm::Native::Control CreateControl(TForm& form, const detail::ControlSettings& c, int textHeight,
                                              int designedTextHeight) {
    const TForm::Native& n = *form.native_;
    TForm::Native::Control control;
    control.kind = KindOf(c);
    const NativeControl& type = NativeControlOf(control.kind);
    control.object = type.make();
    const std::wstring text = native::WideFromUtf8(ShownText(c));
    const auto scaled = [&](int v) { return ScaledToText(v, textHeight, designedTextHeight); };
    int width = scaled(c.width), height = scaled(c.height);
    if (control.kind == ControlKind::Label) {  // sizes itself to its text
      const SIZE extent = TextExtent(n.font, text);
      width = extent.cx;
      height = extent.cy;
    }
    if (control.kind == ControlKind::Edit) height = EntryFieldHeight(textHeight);  // follows its font
    const auto id = static_cast<UINT_PTR>(n.controls.size() + 1);
    const HWND handle = CreateWindowExW(type.extendedStyle, type.windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | type.style,
                                        scaled(c.left), scaled(c.top), width, height, form.handle_,
                                        reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
    if (handle == nullptr) throw FormError(c.name + ": cannot create the control");
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(n.font), FALSE);
    if (control.kind == ControlKind::Edit) {
      SendMessageW(handle, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);  // no length limit (the default stops at 32767)
      const auto previous =
          reinterpret_cast<WNDPROC>(SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EntryFieldProc)));
      if (nativeEditProc == nullptr) nativeEditProc = previous;
    }
    control.object->SetHandle(handle);
    control.onClick = Bind(form, c, *control.object);
    return control;
  }

  // Creates the form's window (hidden) and its controls from the checked description.
  static void Build(TForm& form, const detail::CheckedForm& checked) {
    const detail::FormSettings& s = checked.settings;
    auto native = std::make_unique<TForm::Native>();
    native->labelColor = SystemColor(s.fontColor);
    native->backgroundColor = SystemColor(s.color);
    const int dpi = ScreenDpi();
    std::vector<std::wstring> texts;  // what the controls show
    for (const detail::ControlSettings& c : checked.controls) texts.push_back(native::WideFromUtf8(ShownText(c)));
    const FormFont font = MakeFont(s, dpi, texts);
    native->font = font.font;
    const int textHeight = font.textHeight;
    const auto scaled = [&](int v) { return ScaledToText(v, textHeight, s.textHeight); };

    const std::wstring className = native::WideFromUtf8(form.ClassName());
    RegisterFormClass(className);
    const DWORD style = FormStyle(s.borderStyle);
    RECT outer{0, 0, scaled(s.clientWidth), scaled(s.clientHeight)};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const HWND owner = native::ApplicationHandle();
    form.native_ = std::move(native);
    TForm::Native& n = *form.native_;
    // The position on the screen is not scaled.
    const HWND window = CreateWindowExW(0, className.c_str(), native::WideFromUtf8(s.caption).c_str(), style, s.left, s.top,
                                        outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                                        GetModuleHandleW(nullptr), &form);
    if (window == nullptr) throw FormError(form.ClassName() + ": cannot create the window");
    form.handle_ = window;

    for (const detail::ControlSettings& c : checked.controls)
      n.controls.push_back(CreateControl(form, c, textHeight, s.textHeight));
    for (const std::size_t i : TabOrder(checked.controls)) n.tabOrder.push_back(n.controls[i].object->Handle());
  }
};

TForm::TForm() = default;

TForm::~TForm() {
  if (handle_ != nullptr) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (native_ != nullptr && native_->font != nullptr) DeleteObject(native_->font);
}

void TForm::Build(const detail::CheckedForm& checked) { FormBuilder::Build(*this, checked); }

void TForm::HideWindow() {
  if (handle_ != nullptr) ShowWindow(handle_, SW_HIDE);
}

namespace native {

namespace {
Key KeyOf(WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_TAB: return shift ? Key::BackTab : Key::Tab;
    case VK_RETURN: return Key::Enter;
    case VK_ESCAPE: return Key::Escape;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    default: return Key::Other;
  }
}
}  // namespace

bool HandleFormKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.hwnd == nullptr) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  const HWND parent = GetParent(message.hwnd);
  if (parent == nullptr) return false;
  // Only our forms' windows: other windows keep their user data for themselves.
  if (static_cast<ULONG_PTR>(GetClassLongPtrW(parent, GCLP_WNDPROC)) != reinterpret_cast<ULONG_PTR>(FormProc)) return false;
  TForm* form = FormOf(parent);
  if (form == nullptr || form->Handle() != parent) return false;
  TForm::Native& n = form->Internals();
  const TForm::Native::Control* control = n.Find(message.hwnd);
  if (control == nullptr) return false;
  const KeyAction action = ActionFor(control->kind, KeyOf(message.wParam));
  switch (action) {
    case KeyAction::Native:
      return false;
    case KeyAction::Swallow:
      return true;
    case KeyAction::Press:
      if ((message.lParam & (1 << 30)) == 0)  // not when the key repeats
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(message.hwnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(message.hwnd));
      return true;
    case KeyAction::Next:
    case KeyAction::Previous: {
      const auto at = std::find(n.tabOrder.begin(), n.tabOrder.end(), message.hwnd);
      if (at == n.tabOrder.end()) return false;
      const auto index = static_cast<std::size_t>(at - n.tabOrder.begin());
      SetFocus(n.tabOrder[TabStep(index, n.tabOrder.size(), action)]);
      return true;
    }
  }
  return false;
}

}  // namespace native

}  // namespace forms
