#pragma once
// The density rule every back end lays a form out by. A form is designed at
// a density (pixels per inch) with a text height; on another density
//  - the font's height follows the density: -11 at 96 -> -17 at 144 (-16.5 rounded);
//  - when the height of "0" in that font differs from the designed text
//    height, positions, sizes and the client size follow by new / designed
//    (13 -> 20: 284 -> 437); the window's position on the screen does not.
#include <functional>

namespace forms {

// The largest side of a form's window: the window systems draw up to 32767
// pixels, but a window's picture of 8192 x 8192 already takes 256 MiB (four
// bytes a pixel), and twice the largest designed client area (4096) is 8192.
inline constexpr int kMaxWindowSide = 8192;

// The largest n in [low, high] for which `fits` holds, where it holds up to
// some bound and not above it; `low` (never asked) when it holds for none
// above it. About log2(high - low) calls. Ex: (1, 100000, n <= 37) -> 37.
int LargestFitting(int low, int high, const std::function<bool(int)>& fits);

// The font height for `dpi` of a font designed `designedHeight` high at
// `designedDpi` (negative: character height; sign kept), rounded to nearest,
// never 0 nor more than kMaxWindowSide. Ex: (-11, 144, 96) -> -17.
int FontHeightAt(int designedHeight, int dpi, int designedDpi);

// A designed coordinate or size at the actual text height. Ex: (284, 20, 13) -> 437.
int ScaledToText(int designed, int textHeight, int designedTextHeight);

// A one-line entry field's height: its font's characters and 4 px above and below.
inline int EntryFieldHeight(int textHeight) { return textHeight + 8; }

}  // namespace forms
