#include "platform/runtime/system/application_title.h"

#ifndef NOMINMAX
#define NOMINMAX  // std::min, not the macro
#endif
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/runtime/text/charset.h"

namespace runtime {
namespace {

// The title is made from at most this many characters of the path.
constexpr DWORD kTitlePathCharacters = 256;

// `text` in code page `codePage`; characters it lacks become its default character.
std::string Narrow(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

// `bytes` read in code page `codePage`.
std::wstring Widen(std::string_view bytes, UINT codePage) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, out.data(), size);
  return out;
}

}  // namespace

Cp1250String PathFromOem(std::wstring_view path) {
  const std::wstring readAsOem = Widen(Narrow(path, CP_ACP), CP_OEMCP);
  return Utf8ToCp1250(Narrow(readAsOem, CP_UTF8));
}

Cp1250String ApplicationTitle() {
  wchar_t path[kTitlePathCharacters + 1];
  // A longer path is cut to the buffer, the count then being its whole size.
  const DWORD length = std::min(GetModuleFileNameW(nullptr, path, kTitlePathCharacters + 1), kTitlePathCharacters);
  return ApplicationTitleFromPath(PathFromOem(std::wstring_view(path, length)), '\\');
}

}  // namespace runtime
