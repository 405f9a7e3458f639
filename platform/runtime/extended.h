#pragma once
// The 80-bit extended type that every intermediate value is computed in.
#include <limits>
#include <string>

namespace runtime {

// x86-64 long double is the x87 extended format: 64-bit significand with an
// explicit integer bit, 15-bit exponent. The results depend on exactly that.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must have a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384, "Extended must have a 15-bit exponent");
static_assert(std::numeric_limits<Extended>::has_denorm == std::denorm_present);

// The program's texts: single-byte strings in the Windows-1250 character set.
using Cp1250String = std::string;

}  // namespace runtime
