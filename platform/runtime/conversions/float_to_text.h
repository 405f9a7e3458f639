#pragma once
// Number to text in the general format with 15 significant digits.
#include "platform/runtime/arithmetic/extended.h"

namespace runtime {

// Room enough for any text WriteFloatText makes: "-1,23456789012345E-4951" and less.
inline constexpr int kFloatTextCapacity = 32;

// Writes |value| to `out`, which has room for kFloatTextCapacity characters,
// and returns the end of what was written; allocates nothing. The value is
// rounded to 15 significant digits, halves away from zero, judging only the
// 16th of 18 digits formed by scaling in extended; trailing zeros dropped.
// Fixed notation when the rounded value is in [0.0001, 10^15), otherwise
// scientific with "E", a '-' only for negative exponents and no leading zeros.
// No thousands separator. Zero is "0".
// Ex (separator ','): 4.18666666666666666 -> "4,18666666666667"; 1256 -> "1256";
//   4.18666666666667e15 -> "4,18666666666667E15"; 1.256e-5 -> "1,256E-5"; 0.785 -> "0,785".
char* WriteFloatText(Extended value, char decimalSeparator, char* out);

// WriteFloatText of the exact widening of `value` (not NaN), without the
// widening: a normal double's significand and exponent are read directly.
// Ex (separator ','): 4.1866666666666667 -> "4,18666666666667".
char* WriteDoubleText(double value, char decimalSeparator, char* out);

}  // namespace runtime
