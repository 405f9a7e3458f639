#include "box_watcher.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

namespace testing_support {

BoxWatcher::BoxWatcher(int key) : key_(key) {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

QStringList BoxWatcher::Texts() const {
  QStringList texts;
  for (const SeenBox& b : boxes_) texts << b.kind + ": " + b.text;
  return texts;
}

void BoxWatcher::Poll() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (dialog == nullptr || !dialog->isVisible()) return;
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
  if (key_ == 0) {
    dialog->close();
  } else {
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, static_cast<Qt::Key>(key_));
  }
}

}  // namespace testing_support
