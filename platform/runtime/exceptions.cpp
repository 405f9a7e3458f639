#include "exceptions.h"

namespace runtime {

EConvertError::EConvertError(const Cp1250String& text)
    : Exception("'" + text + "' is not a valid floating point value") {}

EOverflow::EOverflow() : Exception("Floating point overflow") {}

Cp1250String ErrorDisplayText(const Cp1250String& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace runtime
