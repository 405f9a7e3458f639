#pragma once
// The throwing and allocating forms of the conversions. The program takes the
// non-throwing, non-allocating ones; tests and fuzzers state their properties
// more plainly with these.
#include <string>
#include <string_view>

#include "platform/runtime/arithmetic/double_store.h"
#include "platform/runtime/conversions/float_to_text.h"
#include "platform/runtime/conversions/text_to_float.h"
#include "platform/runtime/text/exceptions.h"

namespace testing_conversions {

// TryTextToFloat, raising EConvertError naming the text as typed when it gives nothing.
inline runtime::Extended TextToFloat(std::string_view text, char decimalSeparator) {
  if (auto value = runtime::TryTextToFloat(text, decimalSeparator)) return *value;
  throw runtime::EConvertError(runtime::Cp1250String(text));
}

// WriteFloatText's text as a string.
inline std::string FloatToText(runtime::Extended value, char decimalSeparator) {
  char buffer[runtime::kFloatTextCapacity];
  return std::string(buffer, runtime::WriteFloatText(value, decimalSeparator, buffer));
}

// TryStoreDouble, raising EOverflow as the processor's overflow fault would.
inline double StoreDouble(runtime::Extended value) {
  if (auto stored = runtime::TryStoreDouble(value)) return *stored;
  throw runtime::EOverflow();
}

}  // namespace testing_conversions
