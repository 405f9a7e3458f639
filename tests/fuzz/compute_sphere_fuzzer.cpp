// The whole compute action on arbitrary entry bytes (the first byte picks the
// separator): it shows exactly what the radius calls for, or leaves with one of
// its two errors, and the stored radius is the entry's value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/sphere.h"
#include "calc/texts.h"
#include "fuzz_check.h"
#include "platform/runtime/arithmetic/double_store.h"
#include "platform/runtime/conversions/text_to_float.h"
#include "platform/runtime/text/exceptions.h"
#include "tests/runtime/conversions_for_tests.h"

namespace {

class Recorder : public calc::MessageBoxes {
 public:
  void ShowMessage(const runtime::Cp1250String& text) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

// "START number END" with a number that reads back.
bool IsResult(const std::string& box, std::string_view start, std::string_view end, char separator) {
  if (box.size() < start.size() + end.size() + 1) return false;
  if (box.compare(0, start.size(), start) != 0) return false;
  if (box.compare(box.size() - end.size(), end.size(), end) != 0) return false;
  const std::string number = box.substr(start.size(), box.size() - start.size() - end.size());
  return runtime::TryTextToFloat(number, separator).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = fuzz_support::SeparatorFrom(data[0]);
  const std::string entry(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto value = runtime::TryTextToFloat(entry, separator);

  calc::SphereVariables vars;
  Recorder boxes;
  try {
    calc::ComputeSphere(entry, separator, vars, boxes);
  } catch (const runtime::EConvertError& e) {
    FUZZ_CHECK(!value.has_value());
    FUZZ_CHECK(e.Message() == "'" + entry + "' is not a valid floating point value");
    FUZZ_CHECK(boxes.shown.empty());
    return 0;
  } catch (const runtime::EOverflow& e) {
    FUZZ_CHECK(value.has_value());
    FUZZ_CHECK(e.Message() == "Floating point overflow");
    FUZZ_CHECK(boxes.shown.empty());
    return 0;
  }
  FUZZ_CHECK(value.has_value());
  FUZZ_CHECK(vars.Radius == testing_conversions::StoreDouble(*value));
  if (vars.Radius > 0) {
    FUZZ_CHECK(boxes.shown.size() == 2);
    FUZZ_CHECK(IsResult(boxes.shown[0], calc::kVolumeStart, calc::kVolumeEnd, separator));
    FUZZ_CHECK(IsResult(boxes.shown[1], calc::kSurfaceStart, calc::kSurfaceEnd, separator));
  } else {
    FUZZ_CHECK(boxes.shown.size() == 1 && boxes.shown[0] == calc::kRadiusNotPositive);
  }
  return 0;
}
