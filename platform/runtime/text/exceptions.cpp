/*
 * Builds the messages of conversion and overflow errors, and fits a message for display by ending
 * it with a full stop or cutting out its middle.
 */
#include "platform/runtime/text/exceptions.h"

namespace runtime {

namespace {
// Built in one piece: the text may be as long as anything pasted.
Cp1250String ConvertErrorMessage(std::string_view text) {
  constexpr std::string_view kEnd = "' is not a valid floating point value";
  Cp1250String message;
  message.reserve(1 + text.size() + kEnd.size());
  message += '\'';
  message += text;
  message += kEnd;
  return message;
}
}  // namespace

EConvertError::EConvertError(std::string_view text) : Exception(ConvertErrorMessage(text)) {}

EOverflow::EOverflow() : Exception("Floating point overflow") {}

Cp1250String ErrorDisplayText(const Cp1250String& message) {
  // Unsigned, so that a final letter such as 0x9A also gets its full stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

Cp1250String ElideForDisplay(std::string_view text) {
  constexpr char kEllipsis = '\x85';  // "…" in Windows-1250
  // Up to 65577 characters stay whole; at 65578 the ellipsis replaces two.
  if (text.size() <= kShownHead + 1 + kShownTail) return Cp1250String(text);
  Cp1250String shown(text.substr(0, kShownHead));
  shown += kEllipsis;
  shown += text.substr(text.size() - kShownTail);
  return shown;
}

}  // namespace runtime
