// The part of window_probe that runs inside the program's process: a font
// handle belongs to the process that made it, so the control's own font
// (WM_GETFONT) can only be asked there. window_probe hooks the program's GUI
// thread with this library (the system loads it into the program) and sends
// each control the message "window_probe glyphs"; the hook writes one line
// about that control's font into the shared memory "window_probe glyphs":
//   face "NAME" charset N height H missing K "CHARACTERS WITHOUT A GLYPH"
// or "font none" when the control draws with the system font.
// Plain Win32 only: nothing of the C++ library, so the DLL needs no other DLL.
#define NOMINMAX
#define UNICODE
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

constexpr int reportSize = 4096;

// Appends the UTF-8 of `wide` (`count` units) to `out` at `*at`, keeping room for the final NUL.
void Append(char* out, int* at, const wchar_t* wide, int count) {
  if (count <= 0) return;
  *at += WideCharToMultiByte(CP_UTF8, 0, wide, count, out + *at, reportSize - 1 - *at, nullptr, nullptr);
}

void AppendAscii(char* out, int* at, const char* text) {
  while (*text != '\0' && *at < reportSize - 1) out[(*at)++] = *text++;
}

void AppendNumber(char* out, int* at, long value) {
  char digits[24];
  wsprintfA(digits, "%ld", value);
  AppendAscii(out, at, digits);
}

void Report(HWND control, char* out) {
  int at = 0;
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (font == nullptr) {
    AppendAscii(out, &at, "font none");
    out[at] = '\0';
    return;
  }
  LOGFONTW logical{};
  GetObjectW(font, sizeof logical, &logical);
  wchar_t text[4096];  // more than a form description's longest text
  const int length = GetWindowTextW(control, text, 4096);
  const HDC dc = GetDC(control);
  const HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  const int faceLength = GetTextFaceW(dc, LF_FACESIZE, face);
  const int charset = GetTextCharset(dc);
  WORD glyphs[4096];
  wchar_t missing[4096];
  int missingCount = 0;
  if (length > 0 && GetGlyphIndicesW(dc, text, length, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    AppendAscii(out, &at, "GetGlyphIndicesW failed");
  } else {
    for (int i = 0; i < length; ++i)
      if (glyphs[i] == 0xFFFF) missing[missingCount++] = text[i];
    AppendAscii(out, &at, "face \"");
    Append(out, &at, face, faceLength > 0 ? faceLength - 1 : 0);  // without its NUL
    AppendAscii(out, &at, "\" charset ");
    AppendNumber(out, &at, charset);
    AppendAscii(out, &at, " height ");
    AppendNumber(out, &at, logical.lfHeight);
    AppendAscii(out, &at, " missing ");
    AppendNumber(out, &at, missingCount);
    AppendAscii(out, &at, " \"");
    Append(out, &at, missing, missingCount);
    AppendAscii(out, &at, "\"");
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  out[at] = '\0';
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == RegisterWindowMessageW(L"window_probe glyphs")) {
      if (const HANDLE shared = OpenFileMappingW(FILE_MAP_WRITE, FALSE, L"window_probe glyphs"); shared != nullptr) {
        if (void* view = MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, reportSize); view != nullptr) {
          Report(call->hwnd, static_cast<char*>(view));
          UnmapViewOfFile(view);
        }
        CloseHandle(shared);
      }
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
