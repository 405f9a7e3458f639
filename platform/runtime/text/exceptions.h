#pragma once
// The errors that the conversions and the floating-point stores raise.
#include <cstddef>
#include <exception>
#include <string_view>
#include <utility>

#include "platform/runtime/text/cp1250_string.h"

namespace runtime {

// Base of every error the program can show; the message is Windows-1250 text.
class Exception : public std::exception {
 public:
  explicit Exception(Cp1250String message) : message_(std::move(message)) {}
  const Cp1250String& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Cp1250String message_;
};

// A text that is not a number, or a number beyond the extended range.
// Ex: "abc" -> message "'abc' is not a valid floating point value".
class EConvertError : public Exception {
 public:
  explicit EConvertError(std::string_view text);
};

// A value stored into a double that lies beyond the double range.
class EOverflow : public Exception {
 public:
  EOverflow();
};

// The text the error box shows for `message`: a full stop is appended when the
// last character's code is above that of "." (46), so "abc" -> "abc." while
// "done." and "what!" stay as they are. Codes are unsigned bytes.
Cp1250String ErrorDisplayText(const Cp1250String& message);

// What a box is given of a text that may be huge (an entry pasted in whole):
// its first kShownHead characters, an ellipsis (0x85) and its last kShownTail.
// kShownHead is more than any screen shows (a 4K screen's half width at 6 px a
// character holds 320 a line, 160 lines: 51,200), so the box itself decides
// what fits; the bound keeps its layout work small. The error itself keeps its
// whole message. Shorter texts are kept as they are.
// Ex: "'" + a million "7" + "' is not a valid floating point value."
//   -> "'" + 65535 "7" + "\x85" + "77' is not a valid floating point value."
inline constexpr std::size_t kShownHead = 65536;
inline constexpr std::size_t kShownTail = 40;
Cp1250String ElideForDisplay(std::string_view text);

}  // namespace runtime
