#include "text_to_float.h"

#include <cstdint>

#include "decimal_scale.h"
#include "exceptions.h"

namespace runtime {
namespace {

constexpr int kExponentReadLimit = 500;  // exponent digits are taken while below this
// 10^19 - 1 is the largest run of digits that sums exactly in 64 bits (< 2^64 = 1.8e19).
constexpr std::uint64_t kExactSumLimit = 1'000'000'000'000'000'000ULL;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The running sum of the digits: exact in an integer while it fits, then in
// extended with the same rounding at every step.
class DigitSum {
 public:
  void Add(int digit) {
    if (overflowed_) {
      ++uncounted_;
      return;
    }
    if (!inExtended_) {
      if (exact_ < kExactSumLimit) {
        exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
        return;
      }
      sum_ = Extended::FromInteger(exact_);
      inExtended_ = true;
    }
    // Two roundings, as the processor does them: the product, then the sum.
    const Extended next = sum_ * Extended::FromInteger(10) + Extended::FromInteger(static_cast<std::uint64_t>(digit));
    if (next.IsInfinite()) {
      overflowed_ = true;
      ++uncounted_;
      return;
    }
    sum_ = next;
  }

  // The sum times 10^k, rounded once.
  Extended Scaled(std::int64_t k) const {
    return inExtended_ ? ScaleByPowerOfTen(sum_, k + uncounted_) : ScaleIntegerByPowerOfTen(exact_, k);
  }
 private:
  std::uint64_t exact_ = 0;
  Extended sum_ = 0;
  bool inExtended_ = false;
  bool overflowed_ = false;
  std::int64_t uncounted_ = 0;  // digits left out once the sum would overflow: factors of ten
};

}  // namespace

std::optional<Extended> TryTextToFloat(std::string_view text, char decimalSeparator) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  DigitSum digits;
  bool mantissaSeen = false;
  std::int64_t fractionDigits = 0;
  for (; i < n && IsDigit(text[i]); ++i) {
    digits.Add(text[i] - '0');
    mantissaSeen = true;
  }
  if (i < n && text[i] == decimalSeparator) {
    mantissaSeen = true;
    for (++i; i < n && IsDigit(text[i]); ++i) {
      digits.Add(text[i] - '0');
      ++fractionDigits;
    }
  }
  if (!mantissaSeen) return std::nullopt;

  int exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; i < n && IsDigit(text[i]) && exponent < kExponentReadLimit; ++i) exponent = exponent * 10 + (text[i] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  const Extended magnitude = digits.Scaled(exponent - fractionDigits);
  if (magnitude.IsInfinite()) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

Extended TextToFloat(std::string_view text, char decimalSeparator) {
  if (auto value = TryTextToFloat(text, decimalSeparator)) return *value;
  throw EConvertError(Cp1250String(text));
}

}  // namespace runtime
