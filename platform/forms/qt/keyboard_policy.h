#pragma once
// The keyboard rules of a form's controls, applied to the toolkit's widgets.
#include <QObject>

namespace forms {

// Installed on every entry field and button of a form, it applies the
// keyboard rules (platform/forms/keyboard_rules.h) where the toolkit's own
// behaviour differs: Enter presses a focused button, Enter and Esc in an entry
// field press nothing, Up and Down stay with it. The toolkit already moves the
// focus as the rules say (Tab, Shift+Tab, a button's arrow keys).
class KeyboardPolicy : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms
