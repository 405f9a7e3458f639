#pragma once
// Disabling the application's other windows while a box is open.
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace forms {

// While alive, every other visible, enabled top-level window of the
// application is disabled: it takes no input of any kind, accessibility
// actions included, and reports itself disabled, but looks as before. Afterwards each is enabled
// again with the focus back on the control that had it. A window destroyed
// meanwhile is skipped.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(const QWidget& box);
  ~OtherWindowsDisabled();
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  struct Disabled {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
    QPalette palette;
  };
  std::vector<Disabled> disabled_;
};

}  // namespace forms
