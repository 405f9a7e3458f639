#pragma once
// The keyboard rules of a form's controls, all in one place.
#include <QObject>

namespace forms {

// Installed on every entry field and button of a form:
//  - Enter (Return or keypad Enter) on a focused button presses it, as Space does;
//  - Enter and Esc in an entry field press nothing, and Up/Down stay with the field;
//  - on a focused button, Right/Down and Left/Up move to the next and previous
//    control in tab order, wrapping around (the toolkit's button behaviour);
//  - Tab and Shift+Tab follow the tab order and wrap (the toolkit's behaviour).
class KeyboardPolicy : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms
