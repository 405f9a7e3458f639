/*
 * Constructing the object disables the other windows and records their focus, palette and field
 * texts; destroying it first stops guarding the texts, then restores the windows from those
 * records.
 */
#include "platform/forms/qt/other_windows.h"

#include <QApplication>

#include <utility>

namespace forms {

OtherWindowsDisabled::OtherWindowsDisabled(const QWidget& box) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // A window already disabled, say by an outer box, is not recorded, so the destructor leaves it
    // disabled.
    if (window == &box || !window->isWindow() || !window->isVisible() || !window->isEnabled()) continue;
    // Disabling takes the focus away from the window's control: remember it.
    disabled_.push_back({window, window->focusWidget(), window->palette()});
    QPalette unchanged = window->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto r = static_cast<QPalette::ColorRole>(role);
      // Disabled widgets paint with the Disabled colours; a window behind the box would show the
      // Inactive ones.
      unchanged.setBrush(QPalette::Disabled, r, unchanged.brush(QPalette::Inactive, r));
    }
    window->setPalette(unchanged);
    window->setEnabled(false);
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) KeepText(field);
  }
}

void OtherWindowsDisabled::KeepText(QLineEdit* field) {
  Kept kept{field, field->QLineEdit::text(), field->cursorPosition(), {}};
  kept.changed = QObject::connect(field, &QLineEdit::textChanged, field, [field, text = kept.text, cursor = kept.cursor] {
    // The setText below emits textChanged again; that nested call finds the text equal and ends
    // here.
    if (field->QLineEdit::text() == text) return;
    field->QLineEdit::setText(text);
    field->setCursorPosition(cursor);
  });
  kept_.push_back(std::move(kept));
}

OtherWindowsDisabled::~OtherWindowsDisabled() {
  // Left connected, these would undo whatever the user types once the windows are enabled.
  for (const Kept& k : kept_) QObject::disconnect(k.changed);
  for (const Disabled& d : disabled_) {
    if (!d.window) continue;
    d.window->setEnabled(true);
    d.window->setPalette(d.palette);
    // Only noted while the window is inactive: the control gets it when the window is activated again.
    if (d.focus) d.focus->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace forms
