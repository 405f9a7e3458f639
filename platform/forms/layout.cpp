#include "platform/forms/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace forms {

int FontHeightAt(int designedHeight, int dpi, int designedDpi) {
  if (designedHeight == 0 || designedDpi <= 0) return designedHeight;
  const long magnitude = std::lround(std::abs(designedHeight) * static_cast<double>(dpi) / designedDpi);
  const int height = static_cast<int>(std::max(1L, magnitude));
  return designedHeight < 0 ? -height : height;
}

int ScaledToText(int designed, int textHeight, int designedTextHeight) {
  if (designedTextHeight <= 0) return designed;
  return static_cast<int>(std::lround(static_cast<double>(designed) * textHeight / designedTextHeight));
}

}  // namespace forms
