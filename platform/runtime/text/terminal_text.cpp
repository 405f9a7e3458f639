#include "platform/runtime/text/terminal_text.h"

#include <cstdio>

#include "platform/runtime/text/charset.h"

namespace runtime {
namespace {

// Characters that act on a terminal or on the text's direction instead of showing.
bool IsActive(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x200E && cp <= 0x200F) ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x061C;
}

void AppendEscaped(std::string& out, std::string_view utf8) {
  while (!utf8.empty()) {
    const Utf8Character c = DecodeUtf8(utf8);
    char buf[16];
    if (c.codePoint == kMalformedUtf8) {
      for (std::size_t k = 0; k < c.length; ++k) {
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(utf8[k]));
        out += buf;
      }
    } else if (c.codePoint == '\t') {
      out += "\\t";
    } else if (c.codePoint == '\n') {
      out += "\\n";
    } else if (c.codePoint == '\r') {
      out += "\\r";
    } else if (c.codePoint < 0x100 && IsActive(c.codePoint)) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c.codePoint));
      out += buf;
    } else if (IsActive(c.codePoint)) {
      std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned>(c.codePoint));
      out += buf;
    } else {
      out.append(utf8.substr(0, c.length));
    }
    utf8.remove_prefix(c.length);
  }
}

// Moves a cut back (or forward) off the continuation bytes of a character.
std::size_t CharacterStart(std::string_view s, std::size_t at, bool forward) {
  const auto continuation = [&](std::size_t i) { return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; };
  for (int k = 0; k < 3 && continuation(at) && (forward || at > 0); ++k) {
    if (forward) ++at;
    else --at;
  }
  return at;
}

}  // namespace

std::string TerminalText(std::string_view utf8, std::size_t maxBytes) {
  std::string out;
  if (utf8.size() <= maxBytes) {
    AppendEscaped(out, utf8);
    return out;
  }
  // Two thirds of the room for the start, which names the thing; the rest for the end.
  const std::size_t head = CharacterStart(utf8, maxBytes * 2 / 3, false);
  const std::size_t tail = CharacterStart(utf8, utf8.size() - maxBytes / 3, true);
  AppendEscaped(out, utf8.substr(0, head));
  out += "\xE2\x80\xA6";  // …
  AppendEscaped(out, utf8.substr(tail));
  return out;
}

}  // namespace runtime
