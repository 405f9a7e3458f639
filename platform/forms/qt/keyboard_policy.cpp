#include "platform/forms/qt/keyboard_policy.h"

#include <QKeyEvent>

#include "platform/forms/qt/controls.h"

namespace forms {

bool KeyboardPolicy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;

  if (auto* button = dynamic_cast<TButton*>(watched); button != nullptr && enter) {
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
  if (dynamic_cast<TEdit*>(watched) != nullptr) {
    // Swallowed here so that nothing further up reacts to them either.
    if (enter || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) return true;
  }
  return false;
}

}  // namespace forms
