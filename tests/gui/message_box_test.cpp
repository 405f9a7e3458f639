// The simple message box as a user sees it: caption, no icon, wrapping at half
// the screen's width, one centred OK, centred on the screen.
#include "platform/forms/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/forms/application.h"
#include "platform/runtime/charset.h"
#include "platform/runtime/exceptions.h"

namespace {

struct Seen {
  QString title;
  int labelWidth = 0;
  int labelLines = 0;
  QRect box;    // the frame, where the platform draws one
  QRect client;
  QRect okButton;
  int buttons = 0;
  int pixmaps = 0;
};

// Shows `text`, looks at the box once it is up, and dismisses it.
Seen Show(const std::string& utf8) {
  Seen seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>("Message");
    seen.title = box->windowTitle();
    seen.labelWidth = label->width();
    seen.labelLines = label->height() / label->fontMetrics().lineSpacing();
    seen.box = box->frameGeometry();
    seen.client = box->geometry();
    const auto buttons = box->findChildren<QPushButton*>();
    seen.buttons = static_cast<int>(buttons.size());
    seen.okButton = buttons.value(0)->geometry();
    for (const QLabel* l : box->findChildren<QLabel*>()) seen.pixmaps += l->pixmap().isNull() ? 0 : 1;
    QTest::keyClick(box, Qt::Key_Escape);
  });
  forms::ShowMessage(runtime::Utf8ToCp1250(utf8));
  return seen;
}

TEST(MessageBox, ShortTextOnOneLine) {
  const Seen seen = Show("Objem koule je 4,18666666666667 metru krychlových.");
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(seen.title, forms::Application->Title());
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(seen.pixmaps, 0);  // no icon
  EXPECT_EQ(seen.labelLines, 1);
  // OK centred in the box, the box on the screen: to a pixel of rounding, plus
  // half the frame, which the window system adds only once the box is shown.
  EXPECT_LE(std::abs(seen.okButton.center().x() - seen.client.width() / 2), 2);
  const int frame = (seen.box.width() - seen.client.width()) / 2 + 1;
  EXPECT_LE(std::abs(seen.box.center().x() - screen.center().x()), frame);
  EXPECT_LE(std::abs(seen.box.center().y() - screen.center().y()), frame);
}

TEST(MessageBox, LongTextWrapsAtHalfTheScreen) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Poloměr koule musí být kladný! ";
  const Seen seen = Show(text);
  const int half = QApplication::primaryScreen()->availableGeometry().width() / 2;
  EXPECT_EQ(seen.labelWidth, half);
  EXPECT_GT(seen.labelLines, 1);
}

// An error leaving a handler: the mouse capture is released first, then the
// message with its full stop, the stop icon and one OK, under the title.
TEST(ErrorDisplay, ReleasesTheMouseAndShowsTheMessage) {
  QWidget grabbing;
  grabbing.show();
  struct Row {
    const char* message;
    QString shown;
  };
  const Row rows[] = {{"Floating point overflow", "Floating point overflow."}, {"Hotovo.", "Hotovo."}};
  for (const Row& r : rows) {
    grabbing.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &grabbing);
    bool released = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text, title;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      released = QWidget::mouseGrabber() == nullptr;
      icon = box->icon();
      text = box->text();
      title = box->windowTitle();
      buttons = static_cast<int>(box->buttons().size());
      QTest::keyClick(box, Qt::Key_Return);
    });
    forms::Application->Dispatch([&] { throw runtime::Exception(r.message); });
    EXPECT_TRUE(released);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(text, r.shown);
    EXPECT_EQ(title, forms::Application->Title());
    EXPECT_EQ(buttons, 1);
  }
}

}  // namespace
