#include "float_to_text.h"

#include <cmath>
#include <cstdint>

#include "decimal_scale.h"

namespace runtime {
namespace {

constexpr int kFormedDigits = 18;
constexpr int kSignificantDigits = 15;
constexpr std::int64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::int64_t kTenTo18 = 1'000'000'000'000'000'000;
constexpr std::int64_t kTenTo15 = 1'000'000'000'000'000;
constexpr Extended kLog10Of2 = 0.301029995663981195214L;

// The rounded decimal form of a positive value: digits d1 d2 ... (no trailing
// zeros) meaning 0.d1d2... * 10^(exponent + 1), i.e. d1 has weight 10^exponent.
struct Decimal {
  char digits[kSignificantDigits + 1];
  int count;
  int exponent;
};

// The first 18 significant digits of `value` as an integer in [10^17, 10^18),
// and the decimal exponent of the first: value ~ digits * 10^(exponent - 17).
std::int64_t FormEighteenDigits(Extended value, int& exponent) {
  exponent = static_cast<int>(std::floor(static_cast<Extended>(std::ilogb(value)) * kLog10Of2));
  for (;;) {
    const std::int64_t digits = std::llrint(ScaleByPowerOfTen(value, kFormedDigits - 1 - exponent));
    if (digits >= kTenTo18) {
      ++exponent;
    } else if (digits < kTenTo17) {
      --exponent;
    } else {
      return digits;
    }
  }
}

// Rounds 18 digits to 15 on the 16th alone (halves up), then drops trailing zeros.
Decimal RoundToSignificant(Extended value) {
  Decimal d{};
  const std::int64_t eighteen = FormEighteenDigits(value, d.exponent);
  std::int64_t fifteen = eighteen / 1000;
  if ((eighteen / 100) % 10 >= 5) ++fifteen;
  if (fifteen == kTenTo15) {  // 999...9 rounded up to 1000...0
    fifteen /= 10;
    ++d.exponent;
  }
  char all[kSignificantDigits];
  for (int i = kSignificantDigits - 1; i >= 0; --i, fifteen /= 10) all[i] = static_cast<char>('0' + fifteen % 10);
  d.count = kSignificantDigits;
  while (d.count > 1 && all[d.count - 1] == '0') --d.count;
  for (int i = 0; i < d.count; ++i) d.digits[i] = all[i];
  return d;
}

void AppendFixed(Cp1250String& out, const Decimal& d, char separator) {
  if (d.exponent < 0) {
    out += '0';
    out += separator;
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out.append(d.digits, static_cast<std::size_t>(d.count));
    return;
  }
  const int integerDigits = d.exponent + 1;
  for (int i = 0; i < integerDigits; ++i) out += i < d.count ? d.digits[i] : '0';
  if (d.count > integerDigits) {
    out += separator;
    out.append(d.digits + integerDigits, static_cast<std::size_t>(d.count - integerDigits));
  }
}

void AppendScientific(Cp1250String& out, const Decimal& d, char separator) {
  out += d.digits[0];
  if (d.count > 1) {
    out += separator;
    out.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
  }
  out += 'E';
  if (d.exponent < 0) out += '-';
  out += std::to_string(std::abs(d.exponent));
}

}  // namespace

Cp1250String FloatToText(Extended value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  Cp1250String out;
  if (std::signbit(value) && value != 0) out += '-';
  value = std::fabs(value);
  if (std::isinf(value)) return out + "INF";
  if (value == 0) return "0";

  const Decimal d = RoundToSignificant(value);
  // Fixed from 0.0001 (exponent -4) up to below 10^15 (exponent 14).
  if (d.exponent >= -4 && d.exponent < kSignificantDigits) {
    AppendFixed(out, d, decimalSeparator);
  } else {
    AppendScientific(out, d, decimalSeparator);
  }
  return out;
}

}  // namespace runtime
