#include "platform/forms/qt/keyboard_policy.h"

#include <QKeyEvent>

#include "platform/forms/keyboard_rules.h"
#include "platform/forms/qt/controls.h"

namespace forms {
namespace {

Key KeyOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return modifiers == Qt::NoModifier ? Key::Enter : Key::Other;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Tab: return Key::Tab;
    case Qt::Key_Backtab: return Key::BackTab;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    default: return Key::Other;
  }
}

}  // namespace

bool KeyboardPolicy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* keyEvent = static_cast<QKeyEvent*>(event);
  auto* button = dynamic_cast<TButton*>(watched);
  const bool edit = dynamic_cast<TEdit*>(watched) != nullptr;
  if (button == nullptr && !edit) return false;
  const Key key = KeyOf(*keyEvent);
  switch (ActionFor(edit ? ControlKind::Edit : ControlKind::Button, key)) {
    case KeyAction::Press:
      if (button != nullptr && !keyEvent->isAutoRepeat()) button->click();
      return true;
    case KeyAction::Swallow:
      return true;  // here, so that nothing further up reacts to it either
    case KeyAction::Native:
      // The line edit ignores Up and Down; kept from the form, they stay with it.
      return edit && (key == Key::Up || key == Key::Down);
    case KeyAction::Next:
    case KeyAction::Previous:
      return false;  // the toolkit's focus chain moves as the rules say
  }
  return false;
}

}  // namespace forms
