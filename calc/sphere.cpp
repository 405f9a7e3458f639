#include "calc/sphere.h"

#include <algorithm>
#include <optional>

#include "calc/constants.h"
#include "calc/texts.h"
#include "platform/runtime/double_store.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/text_to_float.h"

namespace calc {

using runtime::Cp1250String;

namespace {

// start + the text of `value` + end, put together in place: one allocation.
Cp1250String ResultMessage(std::string_view start, double value, std::string_view end, char decimalSeparator) {
  char buffer[80];
  static_assert(sizeof buffer >= kSurfaceStart.size() + runtime::kFloatTextCapacity + kVolumeEnd.size() &&
                    kVolumeStart.size() <= kSurfaceStart.size() && kSurfaceEnd.size() <= kVolumeEnd.size(),
                "room for the longest message");
  char* out = std::copy(start.begin(), start.end(), buffer);
  out = runtime::WriteFloatText(Extended::FromDouble(value), decimalSeparator, out);
  out = std::copy(end.begin(), end.end(), out);
  return Cp1250String(buffer, out);
}

}  // namespace

// ((4/3 * 3.14 * r) * r) * r, each product rounded to extended.
Extended SphereVolume(double radius) {
  const Extended r = Extended::FromDouble(radius);
  return kVolumeFactor * r * r * r;
}

// (12.56 * r) * r, each product rounded to extended.
Extended SphereSurface(double radius) {
  const Extended r = Extended::FromDouble(radius);
  return kSurfaceFactor * r * r;
}

SphereOutcome TryComputeSphere(std::string_view entryText, char decimalSeparator, SphereVariables& vars,
                               MessageBoxes& boxes) {
  const std::optional<Extended> radius = runtime::TryTextToFloat(entryText, decimalSeparator);
  if (!radius) return SphereOutcome::NotANumber;
  // Each store that overflows leaves its variable and the later ones as they were.
  const std::optional<double> storedRadius = runtime::TryStoreDouble(*radius);
  if (!storedRadius) return SphereOutcome::Overflow;
  vars.Radius = *storedRadius;
  const std::optional<double> storedVolume = runtime::TryStoreDouble(SphereVolume(vars.Radius));
  if (!storedVolume) return SphereOutcome::Overflow;
  vars.Volume = *storedVolume;
  const std::optional<double> storedSurface = runtime::TryStoreDouble(SphereSurface(vars.Radius));
  if (!storedSurface) return SphereOutcome::Overflow;
  vars.Surface = *storedSurface;

  // Three separate tests; for any radius exactly one of them holds.
  if (vars.Radius > kZero) {
    boxes.ShowMessage(ResultMessage(kVolumeStart, vars.Volume, kVolumeEnd, decimalSeparator));
    boxes.ShowMessage(ResultMessage(kSurfaceStart, vars.Surface, kSurfaceEnd, decimalSeparator));
  }
  if (vars.Radius == kZero) boxes.ShowMessage(Cp1250String(kRadiusNotPositive));
  if (vars.Radius < kZero) boxes.ShowMessage(Cp1250String(kRadiusNotPositive));
  return SphereOutcome::Shown;
}

void ComputeSphere(std::string_view entryText, char decimalSeparator, SphereVariables& vars,
                   MessageBoxes& boxes) {
  switch (TryComputeSphere(entryText, decimalSeparator, vars, boxes)) {
    case SphereOutcome::Shown: return;
    case SphereOutcome::NotANumber: throw runtime::EConvertError(entryText);
    case SphereOutcome::Overflow: throw runtime::EOverflow();
  }
}

}  // namespace calc
