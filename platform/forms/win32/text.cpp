/*
 * Converts between UTF-16, UTF-8 and Windows-1250 with UTF-8 as the hub: an edit control's text is
 * read as UTF-16, becomes UTF-8 and only then Windows-1250.
 */
#include "platform/forms/win32/native.h"
#include "platform/runtime/text/charset.h"

namespace forms::native {

std::wstring WideFromUtf8(std::string_view utf8) {
  // The system call fails on a size of 0, so empty input returns first.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // Measures only; the second call fills. With an explicit size no terminator is counted: the two
  // bytes of "Š" give 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring WideFromCp1250(std::string_view cp1250) { return WideFromUtf8(runtime::Cp1250ToUtf8(cp1250)); }

std::string Cp1250FromWide(std::wstring_view wide) { return runtime::Utf8ToCp1250(Utf8FromWide(wide)); }

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // The reported length may exceed the real one, so the string is cut to what was copied, which
  // also drops the terminator's element.
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

}  // namespace forms::native

namespace forms {

runtime::Cp1250String TEdit::Text() const { return native::Cp1250FromWide(native::WindowText(Handle())); }

}  // namespace forms
