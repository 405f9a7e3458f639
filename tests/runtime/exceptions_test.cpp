#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

namespace {

// A full stop is added after any last character whose code is above 46 ('.').
TEST(ErrorDisplayText, AddsAFullStopByTheLastCharacterCode) {
  struct Row {
    const char* message;
    const char* shown;
  };
  const Row rows[] = {
      {"", ""},
      {"Floating point overflow", "Floating point overflow."},
      {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
      {"done.", "done."},
      {"why?", "why?."},
      {"wow!", "wow!"},
      {"dash-", "dash-"},
      {"comma,", "comma,"},
      {"slash/", "slash/."},
      {"digit7", "digit7."},
      {"blank ", "blank "},
      {"cz\xE8", "cz\xE8."},  // bytes above 127 compare as unsigned
  };
  for (const Row& r : rows) EXPECT_EQ(runtime::ErrorDisplayText(r.message), r.shown) << r.message;
}

}  // namespace
