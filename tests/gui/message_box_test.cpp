// The system message box as a user sees it, for the simple message and the
// error display alike: caption, the stop icon only on errors, wrapping at half
// the screen's width, one centred OK, centred on the screen, the other windows
// disabled while it is open.
#include "platform/forms/message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "platform/forms/application.h"
#include "platform/runtime/text/charset.h"
#include "platform/runtime/text/exceptions.h"

namespace {

using forms::BoxIcon;

struct Seen {
  QString name;
  QString title;
  QString text;
  QString iconName;
  int labelWidth = 0;
  int labelLines = 0;
  QRect box;  // the frame, where the platform draws one
  QRect client;
  QRect okButton;
  QStringList buttons;
  bool okHasIcon = true;
  bool othersDisabled = false;
  bool mouseReleased = false;
};

// Arms a look at the next box once it is up; the look dismisses it with Esc.
void LookAtTheNextBox(Seen& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>("Message");
    seen.name = box->objectName();
    seen.title = box->windowTitle();
    seen.text = label->text().remove(QChar(0x200B));
    seen.labelWidth = label->width();
    seen.labelLines = label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
    seen.box = box->frameGeometry();
    seen.client = box->geometry();
    for (const QPushButton* b : box->findChildren<QPushButton*>()) seen.buttons << b->text();
    seen.okButton = box->findChild<QPushButton*>()->geometry();
    seen.okHasIcon = !box->findChild<QPushButton*>()->icon().isNull();
    if (const auto* icon = box->findChild<QLabel*>("Icon"); icon != nullptr && !icon->pixmap().isNull())
      seen.iconName = icon->accessibleName();
    seen.othersDisabled = true;
    for (const QWidget* w : QApplication::topLevelWidgets())
      if (w != box && w->isVisible() && w->isEnabled()) seen.othersDisabled = false;
    seen.mouseReleased = QWidget::mouseGrabber() == nullptr;
    QTest::keyClick(box, Qt::Key_Escape);
  });
}

Seen ShowMessage(const std::string& utf8) {
  Seen seen;
  LookAtTheNextBox(seen);
  forms::ShowMessage(runtime::Utf8ToCp1250(utf8));
  return seen;
}

Seen ShowError(const std::string& utf8) {
  Seen seen;
  LookAtTheNextBox(seen);
  forms::Application->Dispatch([&] { throw runtime::Exception(runtime::Utf8ToCp1250(utf8)); });
  return seen;
}

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const std::string kShort = "Objem koule je 4,18666666666667 metru krychlových.";
const std::string kWorded = Repeat("Poloměr koule musí být kladný! ", 60);
const std::string kOverlong = "'" + std::string(300, '7') + "x' is not a valid floating point value";

// The same box for both: only the icon (and its name) differ.
TEST(Box, BothKindsLaidOutAlike) {
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  QWidget other;  // another window of the application, disabled while a box is open
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  struct Row {
    const char* what;
    Seen seen;
    QString name;
    QString iconName;
    bool wraps;
  };
  const Row rows[] = {
      {"short message", ShowMessage(kShort), "MessageBox", "", false},
      {"worded message", ShowMessage(kWorded), "MessageBox", "", true},
      {"over-long word in a message", ShowMessage(kOverlong), "MessageBox", "", true},
      {"short error", ShowError("Floating point overflow"), "ErrorBox", "Chyba", false},
      {"worded error", ShowError(kWorded), "ErrorBox", "Chyba", true},
      {"over-long word in an error", ShowError(kOverlong), "ErrorBox", "Chyba", true},
  };
  for (const Row& r : rows) {
    const Seen& s = r.seen;
    EXPECT_EQ(s.name, r.name) << r.what;
    EXPECT_EQ(s.title, QString::fromStdString(runtime::Cp1250ToUtf8(forms::Application->Title()))) << r.what;
    EXPECT_EQ(s.iconName, r.iconName) << r.what;
    EXPECT_EQ(s.buttons, QStringList{"OK"}) << r.what;
    EXPECT_FALSE(s.okHasIcon) << r.what;
    EXPECT_TRUE(s.othersDisabled) << r.what;
    EXPECT_EQ(s.labelLines > 1, r.wraps) << r.what;
    EXPECT_LE(s.labelWidth, screen.width() / 2) << r.what;
    if (r.wraps) {
      EXPECT_EQ(s.labelWidth, screen.width() / 2) << r.what;
    }
    EXPECT_LE(s.client.width(), screen.width() * 3 / 4) << r.what;  // never off the screen
    // OK centred in the box, the box on the screen: to a pixel of rounding, plus
    // half the frame, which the window system adds only once the box is shown.
    EXPECT_LE(std::abs(s.okButton.center().x() - s.client.width() / 2), 2) << r.what;
    const int frame = (s.box.width() - s.client.width()) / 2 + 1;
    EXPECT_LE(std::abs(s.box.center().x() - screen.center().x()), frame) << r.what;
    EXPECT_LE(std::abs(s.box.center().y() - screen.center().y()), frame) << r.what;
  }
  EXPECT_TRUE(other.isEnabled());
}

// An error leaving a handler: the mouse capture is released first, then the
// message with its full stop.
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
    const Seen seen = ShowError(r.message);
    EXPECT_TRUE(seen.mouseReleased);
    EXPECT_EQ(seen.text, r.shown);
  }
}

TEST(BreakOverlongWords, OnlyWordsWiderThanTheWidth) {
  const QFontMetrics metrics(QApplication::font());
  const int digit = metrics.horizontalAdvance('7');
  struct Row {
    QString text;
    int width;
    QString expected;
  };
  const QChar z(0x200B);
  const Row rows[] = {
      {"777 77", digit * 3, "777 77"},
      {"7777 7", digit * 3, QString("7") + z + "7" + z + "7" + z + "7 7"},
      {"a\n7777", digit * 3, QString("a\n7") + z + "7" + z + "7" + z + "7"},
      {"", digit, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::BreakOverlongWords(r.text, metrics, r.width), r.expected) << r.text.toStdString();
}

// The whole message is shown; only what cannot fit the screen is cut, visibly,
// keeping the end that says what is wrong.
TEST(FitOnScreen, CutsOnlyWhatCannotFit) {
  const QFontMetrics metrics(QApplication::font());
  const int width = 512, height = 576;  // half of 1024, three quarters of 768
  const QString end = "' is not a valid floating point value.";
  const QString typed = "'" + QString(300, '1') + "x" + end;  // about six lines
  EXPECT_EQ(forms::FitOnScreen(typed, metrics, width, height), typed);
  const QString pasted = "'" + QString(65536, '1') + end;
  const QString shown = forms::FitOnScreen(pasted, metrics, width, height);
  EXPECT_LT(shown.size(), pasted.size());
  EXPECT_TRUE(shown.endsWith(QChar(0x2026) + QString(40 - end.size(), '1') + end)) << shown.right(60).toStdString();
  EXPECT_TRUE(shown.startsWith("'111"));
  const QString broken = forms::BreakOverlongWords(shown, metrics, width);
  const int shownHeight = metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, broken).height();
  EXPECT_LE(shownHeight, height);
  EXPECT_GT(shownHeight, height - 2 * metrics.lineSpacing());  // as much as fits, not much less
}

// Ctrl+C in a box copies it as the system box does.
TEST(BoxAsText, CaptionTextAndButtonBetweenRules) {
  const QString rule = "---------------------------\n";
  EXPECT_EQ(forms::BoxAsText("koule", "Floating point overflow.", "OK"),
            rule + "koule\n" + rule + "Floating point overflow.\n" + rule + "OK   \n" + rule);
}

}  // namespace
