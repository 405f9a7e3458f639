#pragma once
// Disabling the application's other windows while a box is open.
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace forms {

// While alive, every other visible, enabled top-level window of the
// application is disabled: it takes no input of any kind, accessibility
// actions included (a screen reader's editing calls on an entry field bypass
// the disabled state: what they change is put back at once), and reports
// itself disabled, but looks as before. Afterwards each is enabled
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
  struct Kept {
    QPointer<QLineEdit> field;
    QString text;  // as the field itself holds it
    int cursor = 0;
    QMetaObject::Connection changed;
  };
  void KeepText(QLineEdit* field);

  std::vector<Disabled> disabled_;
  std::vector<Kept> kept_;
};

}  // namespace forms
