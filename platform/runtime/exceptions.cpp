/*
 * Builds exception messages and shortens texts for display, in Windows-1250 with one byte per
 * character.
 */
#include "exceptions.h"

namespace runtime {

EConvertError::EConvertError(const Cp1250String& text)
    : Exception("'" + text + "' is not a valid floating point value") {}

EOverflow::EOverflow() : Exception("Floating point overflow") {}

Cp1250String ErrorDisplayText(const Cp1250String& message) {
  // Compared unsigned, so letters from 128 up get the full stop too; '!' (33) does not, '?' (63)
  // does.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

Cp1250String ElideForDisplay(std::string_view text) {
  constexpr char kEllipsis = '\x85';  // "…" in Windows-1250
  // The 1 is the ellipsis, so any text that is cut comes out shorter.
  if (text.size() <= kShownHead + 1 + kShownTail) return Cp1250String(text);
  Cp1250String shown(text.substr(0, kShownHead));
  shown += kEllipsis;
  shown += text.substr(text.size() - kShownTail);
  return shown;
}

}  // namespace runtime
