#pragma once
// Forms: top-level windows built from a form description.
#include <QWidget>

#include <optional>
#include <string>

#include "platform/forms/form_core.h"
#include "platform/forms/qt/controls.h"

namespace forms {

class TForm : public QWidget, public FormCore {
 public:
  TForm();

  void Build(const detail::CheckedForm& checked) override;
  void HideWindow() override { hide(); }

 protected:
  // The window manager's close command goes through Close().
  void closeEvent(QCloseEvent* event) override;
  // Before the window is mapped, the window manager learns what it allows.
  void showEvent(QShowEvent* event) override;
  // A form the user can neither move nor resize (frameless, of fixed size)
  // goes back to its place and size whatever a window manager does to it:
  // some move, maximise or fill the screen with it despite every hint.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool Immovable() const;
  void KeepPlace();
  void PutBack();

  std::optional<QPoint> placed_;  // where it was shown
};

}  // namespace forms
