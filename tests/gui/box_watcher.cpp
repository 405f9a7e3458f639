#include "box_watcher.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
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
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    seen.kind = "error";
    seen.text = box->text();
    seen.stopIcon = box->icon() == QMessageBox::Critical;
  } else if (auto* label = dialog->findChild<QLabel*>("Message")) {
    seen.kind = "message";
    seen.text = label->text();
  }
  boxes_.push_back(seen);
  // Shown from inside exec(): answer once its loop is running, as a user would.
  const QPointer<QDialog> box = dialog;
  const int key = key_;
  QTimer::singleShot(0, [box, key] {
    if (!box) return;
    if (key == 0) {
      box->close();
    } else {
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), static_cast<Qt::Key>(key));
    }
  });
  return false;
}

}  // namespace testing_support
