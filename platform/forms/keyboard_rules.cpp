/*
 * Maps a key and control kind to an action, and turns Next or Previous into a tab-order index,
 * without keeping state.
 */
#include "platform/forms/keyboard_rules.h"

namespace forms {

KeyAction ActionFor(ControlKind control, Key key) {
  // Tested before the control kind, so Tab leaves entry fields too.
  if (key == Key::Tab) return KeyAction::Next;
  if (key == Key::BackTab) return KeyAction::Previous;
  switch (control) {
    case ControlKind::Button:
      switch (key) {
        case Key::Enter: return KeyAction::Press;
        case Key::Right: case Key::Down: return KeyAction::Next;
        case Key::Left: case Key::Up: return KeyAction::Previous;
        default: return KeyAction::Native;
      }
    case ControlKind::Edit:
      return key == Key::Enter || key == Key::Escape ? KeyAction::Swallow : KeyAction::Native;
    case ControlKind::Label:
      break;
  }
  return KeyAction::Native;
}

std::size_t TabStep(std::size_t current, std::size_t count, KeyAction action) {
  if (count == 0) return 0;
  if (action == KeyAction::Next) return (current + 1) % count;
  // Adding count first keeps the unsigned subtraction from underflowing at 0: (0 + 3 - 1) % 3 = 2.
  if (action == KeyAction::Previous) return (current + count - 1) % count;
  return current;
}

}  // namespace forms
