#include "platform/runtime/text/exceptions.h"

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

// A huge entry is shown by its beginning, an ellipsis and the message's end.
TEST(ElideForDisplay, KeepsTheBeginningAndTheEnd) {
  const std::string end = "' is not a valid floating point value.";
  const std::string entry(10'000'000, '7');
  const std::string shown = runtime::ElideForDisplay("'" + entry + end);
  EXPECT_EQ(shown, "'" + std::string(runtime::kShownHead - 1, '7') + "\x85" + "77" + end);
  static_assert(runtime::kShownTail == 40, "the tail keeps the message's end whole");
  struct Row {
    std::size_t length;
    bool elided;
  };
  constexpr std::size_t kWhole = runtime::kShownHead + 1 + runtime::kShownTail;  // kept whole
  const Row rows[] = {{0, false}, {301, false}, {kWhole, false}, {kWhole + 1, true}, {10 * kWhole, true}};
  for (const Row& r : rows) {
    const std::string text(r.length, 'x');
    EXPECT_EQ(runtime::ElideForDisplay(text) != text, r.elided) << r.length;
    EXPECT_LE(runtime::ElideForDisplay(text).size(), kWhole) << r.length;
  }
}

}  // namespace
