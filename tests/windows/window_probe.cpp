// The smoke test's eyes on the Windows program, from another process (as a
// user sees it): finds its windows by class, prints what they show.
//   window_probe form            the main form: place, size, owner, controls
//   window_probe box             the open box (#32770): caption, text, icon, buttons, place
//   window_probe focus           the focused control's class and text
//   window_probe gone            waits until no box is open
//   window_probe settings        announces changed regional settings to every window
//   window_probe clipboard       the clipboard's text
//   window_probe glyphs          for each control of the main form, the font it draws with
//                                (WM_GETFONT) and the characters of its text without a glyph
//                                there (GetGlyphIndicesW), asked inside the program's process
//   window_probe shot FILE       the whole screen as a 24-bit BMP file
// Waits up to 30 s for what it looks for (10 s for a box to go); exit code 1 when it is not there.
#define NOMINMAX
#define UNICODE  // the wide forms of the system's names (IDI_HAND)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length, nullptr, nullptr);
  return out;
}

std::wstring Text(HWND window) {
  // WM_GETTEXT is carried across processes by the system.
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto got = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::string ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return Utf8(name);
}

// Escapes line breaks so that every value is one line.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// Up to 30 s: a fresh prefix's first program takes seconds to show.
HWND WaitFor(const wchar_t* windowClass) {
  for (int i = 0; i < 600; ++i) {
    for (HWND w = FindWindowExW(nullptr, nullptr, windowClass, nullptr); w != nullptr;
         w = FindWindowExW(nullptr, w, windowClass, nullptr))
      if (IsWindowVisible(w)) return w;
    Sleep(50);
  }
  return nullptr;
}

void PrintRect(const char* what, RECT r) {
  std::printf("%s %ld %ld %ld %ld\n", what, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return children;
}

int Form() {
  const HWND form = WaitFor(L"TForm1");
  if (form == nullptr) return 1;
  RECT r;
  GetWindowRect(form, &r);
  PrintRect("window", r);
  GetClientRect(form, &r);
  PrintRect("client", r);
  const auto style = static_cast<DWORD>(GetWindowLongW(form, GWL_STYLE));
  std::printf("popup %d caption %d thickframe %d enabled %d\n", (style & WS_POPUP) != 0, (style & WS_CAPTION) == WS_CAPTION,
              (style & WS_THICKFRAME) != 0, IsWindowEnabled(form) != 0);
  const HWND owner = GetWindow(form, GW_OWNER);
  std::printf("owner %s \"%s\"\n", owner ? ClassOf(owner).c_str() : "none", owner ? Utf8(Text(owner)).c_str() : "");
  // The icons the taskbar entry shows: the window's, else its class's.
  const bool big = owner != nullptr && (SendMessageW(owner, WM_GETICON, ICON_BIG, 0) != 0 || GetClassLongPtrW(owner, GCLP_HICON) != 0);
  const bool small = owner != nullptr && (SendMessageW(owner, WM_GETICON, ICON_SMALL, 0) != 0 || GetClassLongPtrW(owner, GCLP_HICONSM) != 0);
  std::printf("owner_icon %d %d\n", big, small);
  for (HWND c : Children(form)) {
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    std::printf("control %s %ld %ld %ld %ld clientedge %d \"%s\"\n", ClassOf(c).c_str(), r.left, r.top, r.right - r.left,
                r.bottom - r.top, (GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, OneLine(Utf8(Text(c))).c_str());
  }
  return 0;
}

// Whether the icon shown at `r` on the screen is the system's stop icon:
// the system draws it again here over the same background and compares.
bool IsStopIcon(RECT r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  const HDC screen = GetDC(nullptr);
  const HDC shown = CreateCompatibleDC(screen), drawn = CreateCompatibleDC(screen);
  const HBITMAP shownBits = CreateCompatibleBitmap(screen, w, h), drawnBits = CreateCompatibleBitmap(screen, w, h);
  SelectObject(shown, shownBits);
  SelectObject(drawn, drawnBits);
  BitBlt(shown, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  RECT all{0, 0, w, h};
  FillRect(drawn, &all, GetSysColorBrush(COLOR_3DFACE));
  DrawIconEx(drawn, 0, 0, LoadIconW(nullptr, IDI_HAND), w, h, 0, nullptr, DI_NORMAL);
  int same = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) same += GetPixel(shown, x, y) == GetPixel(drawn, x, y);
  DeleteDC(shown);
  DeleteDC(drawn);
  DeleteObject(shownBits);
  DeleteObject(drawnBits);
  ReleaseDC(nullptr, screen);
  return same * 100 >= w * h * 95;
}

// Whether the stop icon shows at `r` within 10 s: a box is drawn a moment
// after it shows, later on a busy machine.
bool ShowsStopIcon(RECT r) {
  for (int i = 0; i < 100; ++i) {
    if (IsStopIcon(r)) return true;
    Sleep(100);
  }
  return false;
}

int Box() {
  const HWND box = WaitFor(L"#32770");
  if (box == nullptr) return 1;
  std::printf("caption \"%s\"\n", Utf8(Text(box)).c_str());
  std::string icon = "none";
  for (HWND c : Children(box)) {
    const std::string cls = ClassOf(c);
    const LONG style = GetWindowLongW(c, GWL_STYLE);
    if (cls == "Static" || cls == "STATIC" || cls == "static") {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        RECT r;
        GetWindowRect(c, &r);
        icon = ShowsStopIcon(r) ? "stop" : "other";
      } else if (!Text(c).empty()) {
        std::printf("text \"%s\"\n", OneLine(Utf8(Text(c))).c_str());
      }
    } else if (cls == "Button" || cls == "BUTTON" || cls == "button") {
      std::printf("button \"%s\" default %d\n", Utf8(Text(c)).c_str(), (style & 0xF) == BS_DEFPUSHBUTTON);
    }
  }
  std::printf("icon %s\n", icon.c_str());
  RECT r;
  GetWindowRect(box, &r);
  PrintRect("window", r);
  const int dx = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2 - r.left;
  const int dy = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2 - r.top;
  std::printf("centred %d\n", dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1);
  const HWND form = FindWindowW(L"TForm1", nullptr);
  std::printf("form_enabled %d\n", form != nullptr && IsWindowEnabled(form));
  const HWND owner = GetWindow(box, GW_OWNER);
  std::printf("owner %s\n", owner ? ClassOf(owner).c_str() : "none");
  return 0;
}

int Focus() {
  const HWND form = WaitFor(L"TForm1");
  if (form == nullptr) return 1;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  for (int i = 0; i < 40; ++i) {
    if (GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info) && info.hwndFocus != nullptr) break;
    Sleep(50);
  }
  if (info.hwndFocus == nullptr) {
    std::printf("focus none\n");
    return 0;
  }
  DWORD start = 0, end = 0;
  SendMessageW(info.hwndFocus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::printf("focus %s \"%s\" selection %lu %lu\n", ClassOf(info.hwndFocus).c_str(), Utf8(Text(info.hwndFocus)).c_str(),
              start, end);
  return 0;
}

int Gone() {
  for (int i = 0; i < 200; ++i) {
    const HWND box = FindWindowW(L"#32770", nullptr);
    if (box == nullptr || !IsWindowVisible(box)) return 0;
    Sleep(50);
  }
  return 1;
}

int Settings() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                      &result);
  return 0;
}

// A font handle is only good in the process that made it, so window_probe_hook.dll
// (beside this program) asks in the program's: hooked into the form's thread,
// it answers the message "window_probe glyphs" sent to a control by writing a
// line into the shared memory of that name.
int Glyphs() {
  const HWND form = WaitFor(L"TForm1");
  if (form == nullptr) return 1;
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  std::wstring library(path, length);
  library.replace(library.find_last_of(L'\\') + 1, std::wstring::npos, L"window_probe_hook.dll");
  const HMODULE hookModule = LoadLibraryW(library.c_str());
  if (hookModule == nullptr) {
    std::printf("glyphs: cannot load %s (error %lu)\n", Utf8(library).c_str(), GetLastError());
    return 1;
  }
  const auto hookProc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hookModule, "ProbeCallWndProc")));
  const HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"window_probe glyphs");
  char* report = shared != nullptr ? static_cast<char*>(MapViewOfFile(shared, FILE_MAP_ALL_ACCESS, 0, 0, 4096)) : nullptr;
  const HHOOK hook = hookProc != nullptr ? SetWindowsHookExW(WH_CALLWNDPROC, hookProc, hookModule, GetWindowThreadProcessId(form, nullptr)) : nullptr;
  int code = 0;
  if (report == nullptr || hook == nullptr) {
    std::printf("glyphs: cannot hook the program (error %lu)\n", GetLastError());
    code = 1;
  } else {
    const UINT ask = RegisterWindowMessageW(L"window_probe glyphs");
    for (HWND c : Children(form)) {
      std::strcpy(report, "no answer");
      DWORD_PTR result = 0;
      SendMessageTimeoutW(c, ask, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
      report[4095] = '\0';
      std::printf("glyphs %s \"%s\" %s\n", ClassOf(c).c_str(), OneLine(Utf8(Text(c))).c_str(), report);
    }
  }
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  if (report != nullptr) UnmapViewOfFile(report);
  if (shared != nullptr) CloseHandle(shared);
  FreeLibrary(hookModule);
  return code;
}

// The screen as the system shows it, bottom row first as BMP files keep it.
int Shot(const char* file) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  if (w <= 0 || h <= 0) return 1;
  const HDC screen = GetDC(nullptr);
  const HDC copy = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  int code = 1;
  if (bitmap != nullptr && bits != nullptr) {
    const HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto rowBytes = (static_cast<DWORD>(w) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(h);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + imageBytes;
    if (std::FILE* out = std::fopen(file, "wb"); out != nullptr) {
      const bool written = std::fwrite(&header, sizeof header, 1, out) == 1 &&
                           std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                           std::fwrite(bits, imageBytes, 1, out) == 1;
      code = std::fclose(out) == 0 && written ? 0 : 1;
    }
    SelectObject(copy, old);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  return code;
}

int Clipboard() {
  for (int i = 0; i < 40 && !OpenClipboard(nullptr); ++i) Sleep(50);
  std::wstring text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  std::printf("clipboard \"%s\"\n", OneLine(Utf8(text)).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int code = 2;
  if (command == "form") code = Form();
  else if (command == "box") code = Box();
  else if (command == "focus") code = Focus();
  else if (command == "gone") code = Gone();
  else if (command == "settings") code = Settings();
  else if (command == "clipboard") code = Clipboard();
  else if (command == "glyphs") code = Glyphs();
  else if (command == "shot" && argc > 2) code = Shot(argv[2]);
  else std::fprintf(stderr, "usage: window_probe form|box|focus|gone|settings|clipboard|glyphs|shot FILE\n");
  std::fflush(stdout);
  return code;
}
