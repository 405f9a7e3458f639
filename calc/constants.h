#pragma once
// The factors of the sphere formulas, with pi taken as 3.14.
#include "platform/runtime/arithmetic/extended.h"

namespace calc {

using runtime::Extended;

// 4/3 and 3.14, each first rounded to extended, multiplied and rounded again:
// exactly 9653796065241332013 / 2^61 = 4.18666666666666666694, one unit in the
// last place above the extended value nearest to 314/75.
inline constexpr Extended kFourThirds = Extended::FromInteger(4) / Extended::FromInteger(3);
inline constexpr Extended kPi = Extended::FromInteger(314) / Extended::FromInteger(100);
inline constexpr Extended kVolumeFactor = kFourThirds * kPi;

// 4 * 3.14 = 12.56, the extended value nearest to it (times 4 is exact):
// exactly 14480694097861998019 / 2^60 = 12.5600000000000000004.
inline constexpr Extended kSurfaceFactor = Extended::FromInteger(4) * kPi;

// The radius is compared against a single-precision zero.
inline constexpr float kZero = 0.0f;

}  // namespace calc
