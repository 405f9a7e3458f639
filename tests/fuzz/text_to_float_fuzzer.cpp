// Text to number on arbitrary bytes (the first byte picks the separator):
//  - an accepted text gives a finite value;
//  - a rejected one raises the conversion error naming the text exactly;
//  - the 15-digit text of any accepted value reads back to the same 15 digits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/runtime/conversions/float_to_text.h"
#include "platform/runtime/conversions/text_to_float.h"
#include "platform/runtime/text/exceptions.h"
#include "tests/runtime/conversions_for_tests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = fuzz_support::SeparatorFrom(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  const auto value = runtime::TryTextToFloat(text, separator);
  if (!value) {
    try {
      testing_conversions::TextToFloat(text, separator);
      FUZZ_FAIL("TextToFloat accepted what TryTextToFloat refused");
    } catch (const runtime::EConvertError& e) {
      FUZZ_CHECK(e.Message() == "'" + text + "' is not a valid floating point value");
    }
    return 0;
  }
  FUZZ_CHECK(!value->IsInfinite());
  FUZZ_CHECK(testing_conversions::TextToFloat(text, separator) == *value);

  const std::string shown = testing_conversions::FloatToText(*value, separator);
  const auto readBack = runtime::TryTextToFloat(shown, separator);
  FUZZ_CHECK(readBack.has_value());
  FUZZ_CHECK(testing_conversions::FloatToText(*readBack, separator) == shown);
  return 0;
}
