#include "calc/sphere.h"

#include <cstring>
#include <optional>

#include "calc/constants.h"
#include "calc/formulas.h"
#include "calc/texts.h"
#include "platform/runtime/arithmetic/double_store.h"
#include "platform/runtime/conversions/float_to_text.h"
#include "platform/runtime/conversions/text_to_float.h"
#include "platform/runtime/text/exceptions.h"

namespace calc {

using runtime::Cp1250String;

namespace {

constexpr std::size_t kMessageCapacity = 80;
static_assert(kMessageCapacity >= kSurfaceStart.size() + runtime::kFloatTextCapacity + kVolumeEnd.size() &&
                  kVolumeStart.size() <= kSurfaceStart.size() && kSurfaceEnd.size() <= kVolumeEnd.size(),
              "room for the longest message");

// start + the text of `value` + end, put together in place and copied into
// `message`, whose capacity already holds it: no allocation. Inline, so that
// the constant texts are copied as a few fixed-size moves.
[[gnu::always_inline]] inline void WriteResultMessage(Cp1250String& message, std::string_view start, double value,
                                                      std::string_view end, char decimalSeparator) {
  char buffer[kMessageCapacity];
  std::memcpy(buffer, start.data(), start.size());
  char* out = runtime::WriteDoubleText(value, decimalSeparator, buffer + start.size());
  std::memcpy(out, end.data(), end.size());
  message.assign(buffer, out + end.size());
}

// The click's steps, inline in both entry points, so that ComputeSphere makes no call for them.
[[gnu::always_inline]] inline SphereOutcome Compute(std::string_view entryText, char decimalSeparator,
                                                    SphereVariables& vars, MessageBoxes& boxes) {
  const std::optional<Extended> radius = runtime::TryTextToFloat(entryText, decimalSeparator);
  if (!radius) return SphereOutcome::NotANumber;
  // Each store that overflows leaves its variable and the later ones as they were.
  if (!runtime::TryStoreDouble(*radius, vars.Radius)) return SphereOutcome::Overflow;
  const Extended r = Extended::FromDouble(vars.Radius);
  if (!runtime::TryStoreDouble(Volume(r), vars.Volume)) return SphereOutcome::Overflow;
  if (!runtime::TryStoreDouble(Surface(r), vars.Surface)) return SphereOutcome::Overflow;

  // Three separate tests; for any radius exactly one of them holds.
  if (vars.Radius > kZero) {
    Cp1250String message;
    message.reserve(kMessageCapacity);  // the one allocation, for both messages in turn
    WriteResultMessage(message, kVolumeStart, vars.Volume, kVolumeEnd, decimalSeparator);
    boxes.ShowMessage(message);
    WriteResultMessage(message, kSurfaceStart, vars.Surface, kSurfaceEnd, decimalSeparator);
    boxes.ShowMessage(message);
  }
  if (vars.Radius == kZero) boxes.ShowMessage(Cp1250String(kRadiusNotPositive));
  if (vars.Radius < kZero) boxes.ShowMessage(Cp1250String(kRadiusNotPositive));
  return SphereOutcome::Shown;
}
}  // namespace

SphereOutcome TryComputeSphere(std::string_view entryText, char decimalSeparator, SphereVariables& vars,
                               MessageBoxes& boxes) {
  return Compute(entryText, decimalSeparator, vars, boxes);
}

void ComputeSphere(std::string_view entryText, char decimalSeparator, SphereVariables& vars,
                   MessageBoxes& boxes) {
  switch (Compute(entryText, decimalSeparator, vars, boxes)) {
    case SphereOutcome::Shown: return;
    case SphereOutcome::NotANumber: throw runtime::EConvertError(entryText);
    case SphereOutcome::Overflow: throw runtime::EOverflow();
  }
}

}  // namespace calc
