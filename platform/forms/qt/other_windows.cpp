#include "platform/forms/qt/other_windows.h"

#include <QApplication>

namespace forms {

OtherWindowsDisabled::OtherWindowsDisabled(const QWidget& box) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == &box || !window->isWindow() || !window->isVisible() || !window->isEnabled()) continue;
    // Disabling takes the focus away from the window's control: remember it.
    disabled_.push_back({window, window->focusWidget(), window->palette()});
    QPalette unchanged = window->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto r = static_cast<QPalette::ColorRole>(role);
      unchanged.setBrush(QPalette::Disabled, r, unchanged.brush(QPalette::Inactive, r));
    }
    window->setPalette(unchanged);
    window->setEnabled(false);
  }
}

OtherWindowsDisabled::~OtherWindowsDisabled() {
  for (const Disabled& d : disabled_) {
    if (!d.window) continue;
    d.window->setEnabled(true);
    d.window->setPalette(d.palette);
    // Only noted while the window is inactive: the control gets it when the window is activated again.
    if (d.focus) d.focus->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace forms
