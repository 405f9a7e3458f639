#pragma once
// The keyboard rules of a form's controls, as data for every back end: the
// back end names the key and the control, and does what the rule says.
//  - Enter on a focused button presses it (Space does so natively);
//  - Enter and Esc in an entry field press nothing; its arrow keys stay with it;
//  - on a focused button, Right/Down and Left/Up move to the next and previous
//    control in tab order, wrapping around;
//  - Tab and Shift+Tab follow the tab order and wrap.
#include <cstddef>

namespace forms {

enum class ControlKind { Label, Edit, Button };
enum class Key { Tab, BackTab, Enter, Escape, Left, Right, Up, Down, Other };
enum class KeyAction {
  Native,    // the control handles the key itself
  Press,     // the button is pressed
  Swallow,   // nothing happens, and nothing further up sees the key
  Next,      // the focus moves to the next control in tab order
  Previous,  // ... or to the previous one
};

KeyAction ActionFor(ControlKind control, Key key);

// The index in a tab order of `count` controls that the focus moves to from
// `current` by `action` (Next or Previous), wrapping around.
// Ex: (2, 3, Next) -> 0; (0, 3, Previous) -> 2.
std::size_t TabStep(std::size_t current, std::size_t count, KeyAction action);

}  // namespace forms
