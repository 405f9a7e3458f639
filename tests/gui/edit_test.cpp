// The entry field with hostile pastes: line breaks, text of any length, and
// memory running out while the toolkit handles an event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <new>

#include "box_watcher.h"
#include "platform/forms/application.h"
#include "platform/runtime/text/exceptions.h"
#include "shown_form.h"
#include "ui/Unit1.h"

namespace {

using forms::Application;
using forms::TEdit;
using testing_support::BoxWatcher;

class Edit : public testing_support::ShownForm {
 protected:
  void SetUp() override {
    ShownForm::SetUp();
    Form1->Edit1->setFocus(Qt::MouseFocusReason);
  }
  static TEdit& Field() { return *Form1->Edit1; }
  static void PasteKeys(const QString& clipboard) {
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&Field(), Qt::Key_V, Qt::ControlModifier);
  }
  static QStringList ClickCompute() {
    BoxWatcher watcher;
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    return watcher.Texts();
  }
};

TEST_F(Edit, APasteTakesTheTextUpToItsFirstLineBreak) {
  struct Row {
    const char* name;
    QString before;
    QString pasted;
    QString after;
  };
  const Row rows[] = {
      {"LF", "", "2.5\n", "2.5"},
      {"CR LF", "", "2.5\r\n", "2.5"},
      {"CR", "", "2.5\rignored", "2.5"},
      {"two lines", "", "1\n2\n", "1"},
      {"line break first", "7", "\n2", "7"},
      {"paragraph separator", "", QString("3") + QChar(0x2029) + "4", "3"},
      {"into the middle", "1|9", "5\n", "159"},  // '|' marks the cursor
      {"no line break", "", " 4 ", " 4 "},
  };
  for (const Row& r : rows) {
    QString before = r.before;
    const qsizetype cursor = before.indexOf('|');
    before.remove('|');
    Field().SetWholeText(before);
    if (cursor >= 0) Field().setCursorPosition(static_cast<int>(cursor));
    PasteKeys(r.pasted);
    EXPECT_EQ(Field().WholeText(), r.after) << r.name;
  }
  // Shift+Insert pastes the same way.
  Field().SetWholeText(QString());
  QGuiApplication::clipboard()->setText("8\r\n");
  QTest::keyClick(&Field(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(Field().WholeText(), "8");
  EXPECT_EQ(ClickCompute().size(), 2);  // the volume and the surface: a number, no error
}

// A pasted megabyte stays whole for the computation, but the line edit lays
// out a window of it; the error box shows what of it fits the screen and the message's end.
TEST_F(Edit, KeepsAnyLengthAndShowsAWindowOfIt) {
  const QString big(1'000'000, '7');
  PasteKeys(big + "x\nsecond line");
  EXPECT_EQ(Field().WholeText(), big + "x");
  EXPECT_EQ(Field().Text().size(), big.size() + 1);
  EXPECT_LE(Field().QLineEdit::text().size(), TEdit::kShownWindow + 1);
  // As much of the beginning as the screen holds, a visible cut, the message's end.
  const QStringList shown = ClickCompute();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("error: '" + QString(1000, '7'))) << shown[0].left(80).toStdString();
  EXPECT_EQ(shown[0].count(QChar(0x2026)), 1);
  EXPECT_TRUE(shown[0].endsWith(QChar(0x2026) + QString("7x' is not a valid floating point value.")));
  EXPECT_LT(shown[0].size(), 20'000);
  EXPECT_EQ(Field().WholeText(), big + "x");  // the window as it was after the error
}

// Typing, Home, End and moving through the text reach the whole text.
TEST_F(Edit, EditsInTheWindowReachTheWholeText) {
  QString expected = "1" + QString(100'000, '0');
  PasteKeys(expected);
  QTest::keyClick(&Field(), Qt::Key_Home);
  QTest::keyClick(&Field(), Qt::Key_Minus);
  expected.prepend('-');
  QTest::keyClick(&Field(), Qt::Key_End);
  QTest::keyClicks(&Field(), "e-5");
  expected += "e-5";
  EXPECT_EQ(Field().WholeText(), expected);
  QTest::keyClick(&Field(), Qt::Key_Home);
  for (int i = 0; i < 1000; ++i) QTest::keyClick(&Field(), Qt::Key_Right);
  QTest::keyClick(&Field(), Qt::Key_Backspace);
  expected.remove(999, 1);
  QTest::keyClick(&Field(), Qt::Key_X);
  expected.insert(999, 'x');
  EXPECT_EQ(Field().WholeText(), expected);
  EXPECT_LE(Field().QLineEdit::text().size(), TEdit::kShownWindow + 1);
  EXPECT_FALSE(Field().QLineEdit::text().startsWith("-1"));  // the window has moved on
}

// Select All, copy and typing over act on the whole text, not on the window.
TEST_F(Edit, SelectAllCoversTheWholeText) {
  const QString big(200'000, '5');
  PasteKeys(big);
  QTest::keyClick(&Field(), Qt::Key_A, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(&Field(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), big);
  QTest::keyClick(&Field(), Qt::Key_3);
  EXPECT_EQ(Field().WholeText(), "3");
  PasteKeys(big);
  Form1->Button1->setFocus(Qt::TabFocusReason);
  Field().setFocus(Qt::TabFocusReason);  // selects all
  QTest::keyClick(&Field(), Qt::Key_Delete);
  EXPECT_EQ(Field().WholeText(), "");
}

// Memory running out while the toolkit delivers an event is shown and survived.
// (A plain event: one that the toolkit copies on its way would leak its copy,
// the toolkit's code being built without unwinding clean-ups.)
class FailingAllocation : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::User) throw std::bad_alloc();
    return false;
  }
};

TEST_F(Edit, AnAllocationFailureIsShownAndTheProgramGoesOn) {
  Field().SetWholeText("1");
  {
    FailingAllocation failing;
    Form1->installEventFilter(&failing);
    BoxWatcher watcher;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(Form1, &event);
    EXPECT_EQ(watcher.Texts(), QStringList({"error: Out of memory."}));
    Form1->removeEventFilter(&failing);
  }
  EXPECT_EQ(ClickCompute().size(), 2);
}

}  // namespace
