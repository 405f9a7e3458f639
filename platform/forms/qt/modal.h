#pragma once
// Running a box modally over the whole application.
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <optional>

#include "platform/forms/qt/application.h"
#include "platform/forms/qt/other_windows.h"

namespace forms {

// Shows `box` application-modal and waits until it is dismissed; then the
// window that was active before is activated again, so the user carries on
// where they were (its focused control keeps the focus).
// Activation arrives asynchronously: right after one box is dismissed no window
// may count as active yet, and then the main window is where the user was.
inline void ExecModal(QDialog& box, QWidget* mainWindow) {
  if (Application != nullptr && Application->Terminated()) return;  // the program is ending
  QWidget* active = QApplication::activeWindow();
  const QPointer<QWidget> previouslyActive = active != nullptr && active->isVisible() ? active : mainWindow;
  box.setWindowModality(Qt::ApplicationModal);
  {
    std::optional<OtherWindowsDisabled> disabled(std::in_place, box);
    // Enabled again as the box is dismissed, before its loop handles anything
    // more: a click on the window behind that follows at once is not lost.
    const QMetaObject::Connection dismissed =
        QObject::connect(&box, &QDialog::finished, &box, [&disabled] { disabled.reset(); });
    box.exec();
    QObject::disconnect(dismissed);
  }
  if (previouslyActive) previouslyActive->activateWindow();
}

}  // namespace forms
