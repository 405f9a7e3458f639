#include "calc/sphere.h"

#include "calc/constants.h"
#include "calc/texts.h"
#include "platform/runtime/double_store.h"
#include "platform/runtime/float_to_text.h"
#include "platform/runtime/text_to_float.h"

namespace calc {

using runtime::Cp1250String;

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

void ComputeSphere(std::string_view entryText, char decimalSeparator, SphereVariables& vars,
                   MessageBoxes& boxes) {
  const Extended radius = runtime::TextToFloat(entryText, decimalSeparator);
  vars.Radius = runtime::StoreDouble(radius);
  vars.Volume = runtime::StoreDouble(SphereVolume(vars.Radius));
  vars.Surface = runtime::StoreDouble(SphereSurface(vars.Radius));

  // Three separate tests; for any radius exactly one of them holds.
  if (vars.Radius > kZero) {
    boxes.ShowMessage(Cp1250String(kVolumeStart) + runtime::FloatToText(Extended::FromDouble(vars.Volume), decimalSeparator) +
                      Cp1250String(kVolumeEnd));
    boxes.ShowMessage(Cp1250String(kSurfaceStart) + runtime::FloatToText(Extended::FromDouble(vars.Surface), decimalSeparator) +
                      Cp1250String(kSurfaceEnd));
  }
  if (vars.Radius == kZero) boxes.ShowMessage(Cp1250String(kRadiusNotPositive));
  if (vars.Radius < kZero) boxes.ShowMessage(Cp1250String(kRadiusNotPositive));
}

}  // namespace calc
