/*
 * Filters the events of the whole application to catch a modal QDialog at its Show event, take a
 * snapshot of what the user would see, and queue the answer that ends it. The snapshot is taken
 * inside the filter and the answer comes from a zero timer, so a test can call code that blocks in
 * exec() and read the records afterwards. A QApplication must exist before a watcher is built and
 * must outlive it.
 */
#include "box_watcher.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace testing_support {

BoxWatcher::BoxWatcher(int key) : key_(key) { qApp->installEventFilter(this); }

BoxWatcher::~BoxWatcher() { qApp->removeEventFilter(this); }

QStringList BoxWatcher::Texts() const {
  QStringList texts;
  for (const SeenBox& b : boxes_) texts << b.kind + ": " + b.text;
  return texts;
}

bool BoxWatcher::eventFilter(QObject* watched, QEvent* event) {
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isModal()) return false;
  SeenBox seen;
  seen.title = dialog->windowTitle();
  seen.applicationModal = dialog->windowModality() == Qt::ApplicationModal;
  seen.kind = dialog->objectName() == "ErrorBox" ? "error" : "message";
  if (auto* label = dialog->findChild<QLabel*>("Message")) seen.text = label->text().remove(QChar(0x200B));
  if (auto* icon = dialog->findChild<QLabel*>("Icon")) seen.stopIcon = !icon->pixmap().isNull();
  seen.geometry = dialog->geometry();
  seen.othersDisabled = true;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != dialog && w->isVisible() && w->isEnabled()) seen.othersDisabled = false;
  boxes_.push_back(seen);
  // Shown from inside exec(): answer once its loop is running, as a user would.
  const QPointer<QDialog> box = dialog;
  // Copied so that the timer does not need the watcher, which may be gone before the loop turns.
  const int key = key_;
  QTimer::singleShot(0, [box, key] {
    if (!box) return;
    if (key == 0) {
      box->close();
    } else {
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), static_cast<Qt::Key>(key));
    }
  });
  // False lets the event go on to the dialog.
  return false;
}

}  // namespace testing_support
