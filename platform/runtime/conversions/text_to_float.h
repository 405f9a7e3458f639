#pragma once
// Text to extended number, as the entry field's text is read.
#include <optional>
#include <string_view>

#include "platform/runtime/arithmetic/extended.h"

namespace runtime {

namespace detail {
// TryTextToFloat's value, NotANumber() for nothing: a value comes back in
// registers, where an optional one would go through memory.
Extended ReadDecimal(std::string_view text, char decimalSeparator);
}  // namespace detail

// Reads the whole of `text` as a decimal number with `decimalSeparator` as the
// only separator accepted. Grammar, in order:
//   spaces (code 32 only), at most one '+' or '-', digits, optionally the
//   separator and more digits, optionally 'E'/'e' with an optional sign and
//   exponent digits, spaces, and nothing else.
// At least one digit or the separator must come before the exponent. Exponent
// digits are read while the exponent so far is below 500; a digit after that is
// left over and invalidates the text.
// All digits are accumulated as value = value * 10 + digit in extended, rounded
// at each step; the sum is then scaled by 10^(exponent - fraction digits) with
// one rounding, and the sign applied last. Should the sum leave the extended
// range, further digits are counted in the scale instead.
// Returns nothing when the text is not accepted or the value lies above the
// extended range; values too small for it become 0.
// Ex: " 2,5 " with ',' -> 2.5; "," -> 0; "-," -> -0; "1E" -> 1; "1e5000", "", "+" -> nothing.
inline std::optional<Extended> TryTextToFloat(std::string_view text, char decimalSeparator) {
  const Extended value = detail::ReadDecimal(text, decimalSeparator);
  if (value.IsNotANumber()) return std::nullopt;
  return value;
}

}  // namespace runtime
