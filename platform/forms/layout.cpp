#include "platform/forms/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace forms {

int FontHeightAt(int designedHeight, int dpi, int designedDpi) {
  if (designedHeight == 0 || designedDpi <= 0) return designedHeight;
  // No character is taller than the largest window (absurd densities included).
  const double magnitude = std::abs(designedHeight) * static_cast<double>(dpi) / designedDpi;
  const int height = static_cast<int>(std::lround(std::clamp(magnitude, 1.0, static_cast<double>(kMaxWindowSide))));
  return designedHeight < 0 ? -height : height;
}

int ScaledToText(int designed, int textHeight, int designedTextHeight) {
  if (designedTextHeight <= 0) return designed;
  return static_cast<int>(std::lround(static_cast<double>(designed) * textHeight / designedTextHeight));
}

int LargestFitting(int low, int high, const std::function<bool(int)>& fits) {
  if (high <= low) return low;
  if (fits(high)) return high;
  // fits(low) is taken as true and fits(high) is known false: halve the gap.
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    if (fits(middle)) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace forms
