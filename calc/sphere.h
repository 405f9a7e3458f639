#pragma once
// The sphere computation behind the compute button.
#include <string_view>

#include "platform/runtime/text/cp1250_string.h"

namespace calc {

// The three numbers a click leaves behind, zero at start. A click that gets
// past the conversion writes them in this order; a store that overflows leaves
// that variable and the ones after it as they were.
struct SphereVariables {
  double Radius = 0;
  double Volume = 0;
  double Surface = 0;
};

// Where the computation shows its messages; each call returns once the user
// has dismissed the box.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void ShowMessage(const runtime::Cp1250String& text) = 0;
};

// Reads `entryText` as the radius, computes volume and surface area with pi as
// 3.14 and shows them, one box after the other, or the message that the radius
// must be positive. Errors leave as runtime::EConvertError (not a number) and
// runtime::EOverflow (a radius or volume beyond the double range).
// Ex (separator ','): "1" -> "Objem koule je 4,18666666666667 metru krychlových.",
//   then " Povrch koule je 12,56 metru čteverčních."; "-3" -> the radius message.
void ComputeSphere(std::string_view entryText, char decimalSeparator, SphereVariables& vars,
                   MessageBoxes& boxes);

// How a computation ended: its boxes shown, or one of the two errors.
enum class SphereOutcome { Shown, NotANumber, Overflow };

// ComputeSphere for callers that meet errors by the million: the same steps
// and the same variables, the error returned instead of raised.
SphereOutcome TryComputeSphere(std::string_view entryText, char decimalSeparator, SphereVariables& vars,
                               MessageBoxes& boxes);

}  // namespace calc
