// The main window as the user meets it: loaded from its description, clicked,
// typed into; every box found and dismissed through the real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <cstdlib>

#include "box_watcher.h"
#include "shown_form.h"
#include "platform/forms/application.h"
#include "ui/Unit1.h"

namespace {

using forms::Application;
using testing_support::BoxWatcher;

// Drives the real main window with Qt test events and checks what the user would see. A typical
// test puts text into the field, creates a BoxWatcher, then clicks or presses a key; by the time
// the click returns its boxes have been dismissed, and the watcher hands back what they showed, in
// order. The watcher has to exist first, because a modal box holds up the click until something
// closes it. The tests share the globals Form1, Sphere and Application and the process
// environment, so a test that changes the regional settings has to put them back.
const QString kTitle = "ui_main_window_test";
// The texts carry the kind of box in front, so a comparison also tells a simple message from an
// error box.
const QString kNotPositive = "message: Poloměr koule musí být kladný! Chcete poloměr zadat znovu?";

class MainWindow : public testing_support::ShownForm {
 protected:
  // Types `text` into the field and clicks "Vypočti" with the mouse.
  static QStringList Compute(const QString& text, int key = Qt::Key_Return) {
    Form1->Edit1->SetWholeText(text);
    // Created before the click and alive until its texts are read. A fresh watcher for each call
    // keeps the boxes of earlier clicks out of the result.
    BoxWatcher watcher(key);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    return watcher.Texts();
  }
};

TEST_F(MainWindow, LoadedFromItsDescription) {
  EXPECT_EQ(Form1->objectName(), "Form1");
  EXPECT_EQ(Form1->pos(), QPoint(188, 129));
  EXPECT_EQ(Form1->size(), QSize(284, 112));
  EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize());  // cannot be resized
  EXPECT_TRUE(Form1->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Form1->windowTitle(), kTitle);  // the taskbar entry shows the application title
  EXPECT_FALSE(Form1->windowIcon().isNull());
  // The icon is the embedded 32-pixel picture: a sphere, transparent around it.
  const QImage icon = Form1->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
  // Stops the test here if the size is wrong, since the pixel reads below need a full 32 by 32
  // picture.
  ASSERT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
  EXPECT_EQ(icon.pixel(0, 31), icon.pixel(31, 0));

  EXPECT_EQ(Form1->Label1->text(), "Zadejte poloměr koule v centimetrech");
  EXPECT_EQ(Form1->Button1->text(), "Vypočti");
  EXPECT_EQ(Form1->Button2->text(), "KONEC");
  EXPECT_EQ(Form1->Edit1->WholeText(), "");
  EXPECT_EQ(Form1->Label1->pos(), QPoint(8, 8));
  EXPECT_EQ(Form1->Edit1->geometry(), QRect(8, 24, 177, 21));
  EXPECT_EQ(Form1->Button1->geometry(), QRect(96, 48, 89, 33));
  EXPECT_EQ(Form1->Button2->geometry(), QRect(216, 72, 50, 33));
  // 13 is the text height the form was designed for, which is why the positions and sizes above
  // appear unscaled.
  EXPECT_EQ(Form1->Label1->height(), 13);
  EXPECT_EQ(Form1->font().pixelSize(), 11);
  // QLineEdit stops at 32767 characters by default, which would cut the entries of 100000 digits
  // used further down.
  EXPECT_EQ(Form1->Edit1->maxLength(), std::numeric_limits<int>::max());

  // The background is the colour standing in for an active title bar; the field keeps its own.
  EXPECT_EQ(Form1->palette().color(QPalette::Window), Form1->palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_TRUE(Form1->autoFillBackground());

  // Screen readers: the prompt names the field, the buttons their captions.
  EXPECT_EQ(Form1->Edit1->accessibleName(), Form1->Label1->text());
  EXPECT_EQ(Form1->Label1->buddy(), Form1->Edit1);
}

TEST_F(MainWindow, TabOrderWrapsThroughTheThreeControls) {
  Form1->Edit1->setFocus(Qt::OtherFocusReason);
  const QWidget* expected[] = {Form1->Button1, Form1->Button2, Form1->Edit1, Form1->Button1};
  for (const QWidget* next : expected) {
    // The key goes to whatever has the focus now, so each step starts where the last one ended and
    // four steps pass the wrap from Button2 to the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
  const QWidget* backwards[] = {Form1->Edit1, Form1->Button2, Form1->Button1};
  for (const QWidget* next : backwards) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

TEST_F(MainWindow, ArrowsMoveBetweenButtonsButStayInTheField) {
  struct Row {
    QWidget* from;
    Qt::Key key;
    QWidget* to;
  };
  // On the buttons the arrows follow the same ring as Tab, so Right on Button2 and Left on Button1
  // both reach the field. From the field no arrow leads out.
  const Row rows[] = {
      {Form1->Button1, Qt::Key_Right, Form1->Button2}, {Form1->Button1, Qt::Key_Down, Form1->Button2},
      {Form1->Button2, Qt::Key_Right, Form1->Edit1},   {Form1->Button1, Qt::Key_Left, Form1->Edit1},
      {Form1->Button1, Qt::Key_Up, Form1->Edit1},      {Form1->Button2, Qt::Key_Up, Form1->Button1},
      {Form1->Edit1, Qt::Key_Up, Form1->Edit1},        {Form1->Edit1, Qt::Key_Down, Form1->Edit1},
      {Form1->Edit1, Qt::Key_Left, Form1->Edit1},      {Form1->Edit1, Qt::Key_Right, Form1->Edit1},
  };
  for (const Row& r : rows) {
    // Each row sets its own starting point, so a wrong move in one row does not spoil the next.
    r.from->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(r.from, r.key);
    EXPECT_EQ(QApplication::focusWidget(), r.to) << r.from->objectName().toStdString() << " key " << r.key;
  }
}

// Focus arriving by keyboard or activation selects the whole text; by mouse it does not.
TEST_F(MainWindow, FieldSelectsAllUnlessClicked) {
  Form1->Edit1->SetWholeText("12,5");
  const Qt::FocusReason selecting[] = {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ActiveWindowFocusReason,
                                       Qt::OtherFocusReason, Qt::ShortcutFocusReason, Qt::PopupFocusReason};
  for (const Qt::FocusReason reason : selecting) {
    // The focus has to leave the field first, or setting it again would bring no focus event.
    // Clearing the selection makes sure that what is found afterwards is new.
    Form1->Button1->setFocus(Qt::OtherFocusReason);
    Form1->Edit1->deselect();
    Form1->Edit1->setFocus(reason);
    EXPECT_EQ(Form1->Edit1->selectedText(), "12,5") << "reason " << reason;
  }
  Form1->Button1->setFocus(Qt::OtherFocusReason);
  Form1->Edit1->deselect();
  QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);
  EXPECT_EQ(Form1->Edit1->selectedText(), "");
}

TEST_F(MainWindow, ComputesAndShowsBothBoxesInTurn) {
  BoxWatcher watcher;
  Form1->Edit1->SetWholeText("1");
  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
  // The checks below would say little with a box missing, so the count ends the test at once.
  ASSERT_EQ(watcher.Boxes().size(), 2u);
  // For radius 1 the volume is 4 * 3.14 / 3 = 4.18666666666667, to 15 significant digits, and the
  // surface is 4 * 3.14 = 12.56. The second text begins with a space of its own, hence two after
  // the colon.
  EXPECT_EQ(watcher.Texts(), QStringList({"message: Objem koule je 4.18666666666667 metru krychlových.",
                                          "message:  Povrch koule je 12.56 metru čteverčních."}));
  for (const auto& box : watcher.Boxes()) {
    EXPECT_EQ(box.title, kTitle);
    EXPECT_TRUE(box.applicationModal);
    EXPECT_TRUE(box.othersDisabled);
    EXPECT_FALSE(box.stopIcon);
  }
  // The box disabled the other windows while it was open; afterwards they must accept input again.
  EXPECT_TRUE(Form1->isEnabled() && Form1->Button1->isEnabled());
  EXPECT_EQ(Sphere.Radius, 1.0);
  EXPECT_EQ(Form1->Edit1->WholeText(), "1");
  // Activation comes back through the event loop after the box closes, and until then there may be
  // no focus widget to compare.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);  // the click left the focus there
}

TEST_F(MainWindow, EveryOutcomeOfAClick) {
  struct Row {
    const char* entry;
    QStringList boxes;
  };
  const Row rows[] = {
      {"0", {kNotPositive}},
      {"-3", {kNotPositive}},
      {".", {kNotPositive}},
      {"", {"error: '' is not a valid floating point value."}},
      {"  ", {"error: '  ' is not a valid floating point value."}},
      {"2,5", {"error: '2,5' is not a valid floating point value."}},
      {"abc", {"error: 'abc' is not a valid floating point value."}},
      {"Šílený", {"error: 'Šílený' is not a valid floating point value."}},
      {"日本", {"error: '?" "?' is not a valid floating point value."}},
      {"1e400", {"error: Floating point overflow."}},
      {"-1e400", {"error: Floating point overflow."}},
      {"1e5000", {"error: '1e5000' is not a valid floating point value."}},
      {"100000", {"message: Objem koule je 4.18666666666667E15 metru krychlových.",
                  "message:  Povrch koule je 125600000000 metru čteverčních."}},
  };
  for (const Row& r : rows) {
    // For 100000 the volume would need 16 digits before the point, so it switches to E15, while
    // the surface with 12 digits is written out.
    EXPECT_EQ(Compute(QString::fromUtf8(r.entry)), r.boxes) << r.entry;
    // The window goes on as before, text untouched and active again.
    EXPECT_EQ(Form1->Edit1->WholeText(), QString::fromUtf8(r.entry));
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1)) << r.entry;
  }
}

TEST_F(MainWindow, ErrorBoxLooksAsTheErrorDisplay) {
  BoxWatcher watcher;
  Form1->Edit1->SetWholeText("x");
  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.Boxes().size(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].kind, "error");
  EXPECT_EQ(watcher.Boxes()[0].title, kTitle);
  // The stop icon sets this box apart from the simple message, which must not have one.
  EXPECT_TRUE(watcher.Boxes()[0].stopIcon);
  EXPECT_TRUE(watcher.Boxes()[0].applicationModal);
  EXPECT_TRUE(watcher.Boxes()[0].othersDisabled);
  EXPECT_TRUE(Form1->isEnabled() && Form1->Button1->isEnabled());
}

// Enter, Esc, Space and the close box all dismiss the simple box.
TEST_F(MainWindow, EveryWayOfDismissingTheMessageBox) {
  // Return and Enter are separate keys in Qt, the main one and the keypad one. 0 stands for the
  // close box. The entry "0" opens exactly one box, so each way is tried once.
  for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape), int(Qt::Key_Space), 0}) {
    EXPECT_EQ(Compute("0", key), QStringList{kNotPositive}) << "key " << key;
  }
}

TEST_F(MainWindow, EnterInTheFieldPressesNothing) {
  // A valid entry, so a press by mistake would open boxes and be noticed.
  Form1->Edit1->SetWholeText("1");
  Form1->Edit1->setFocus(Qt::OtherFocusReason);
  BoxWatcher watcher;
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(Form1->Edit1, key);
  // Gives the event loop time to bring up a late box; without the wait an empty list would prove
  // little.
  QTest::qWait(30);
  EXPECT_TRUE(watcher.Boxes().empty());
  EXPECT_TRUE(Form1->isVisible());
}

TEST_F(MainWindow, EnterOrSpaceOnAFocusedButtonPressesIt) {
  Form1->Edit1->SetWholeText("-1");
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    Form1->Button1->setFocus(Qt::TabFocusReason);
    BoxWatcher watcher;
    // Qt marks the keypad's Enter with a modifier, so the test sends it the way a real keyboard
    // would.
    QTest::keyClick(Form1->Button1, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    EXPECT_EQ(watcher.Texts(), QStringList{kNotPositive}) << "key " << key;
  }
}

TEST_F(MainWindow, EnterAfterAClickRepeatsTheComputation) {
  EXPECT_EQ(Compute("-2"), QStringList{kNotPositive});
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  // The next key is sent to the focus widget, so the test must not go on if that is missing or is
  // another control.
  ASSERT_EQ(QApplication::focusWidget(), Form1->Button1);
  BoxWatcher watcher;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(watcher.Texts(), QStringList{kNotPositive});
}

// The whole entry is converted; an error box too long for the screen shows as
// much of its beginning as fits, a visible cut, and the message's last 40 characters.
TEST_F(MainWindow, LongEntriesAreTakenWhole) {
  const QString digits(100000, '7');
  Form1->Edit1->setFocus(Qt::OtherFocusReason);
  Form1->Edit1->SetWholeText(digits);
  EXPECT_EQ(Form1->Edit1->WholeText().size(), digits.size());
  // The second entry is worth about 7.78, yet it is expected to be refused like the first, with
  // the whole text in the message.
  for (const QString& entry : {digits, digits + "e-99999"}) {
    const QString message = "'" + entry + "' is not a valid floating point value.";
    const QStringList shown = Compute(entry);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("error: '" + digits.left(1000))) << shown[0].left(80).toStdString();
    EXPECT_EQ(shown[0].count(QChar(0x2026)), 1);
    // The fixed ending of the message has 38 characters, so the last 40 also hold the entry's
    // final two: "77" for the first and "99" for the second, which shows that the exponent arrived
    // uncut.
    EXPECT_TRUE(shown[0].endsWith(QChar(0x2026) + message.right(40))) << shown[0].right(80).toStdString();
    EXPECT_LT(shown[0].size(), 20'000);
  }
}

// Every character of the entry is seen in the error box: control codes show as
// '?', as characters without a Windows-1250 form do.
TEST_F(MainWindow, ControlCharactersAreVisibleInTheErrorBox) {
  struct Row {
    QString entry;
    QString shown;
  };
  // One '?' stands for a whole character, not for a UTF-16 unit: the emoji takes two units but
  // gives one mark, and the three tag characters give three. A zero character is built with QChar,
  // since in a literal it would end the text.
  const Row rows[] = {
      {QString(QChar(0)) + "2.5", "?2.5"},
      {"2" + QString(QChar(0)) + "5", "2?5"},
      {"1\v2\f3\x7F", "1?2?3?"},
      {"\x1B[31m😀", "?[31m?"},
      // Invisible ones too: the soft hyphen, the tag characters; the no-break space shows as itself.
      {"1" + QString(QChar(0xAD)) + "2", "1?2"},
      {"1" + QString::fromUcs4(U"\U000E0001\U000E0041\U000E007F") + "2", "1???2"},
      {"1" + QString(QChar(0xA0)) + "2", "1" + QString(QChar(0xA0)) + "2"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(Compute(r.entry), QStringList{"error: '" + r.shown + "' is not a valid floating point value."}) << r.shown.toStdString();
}

// A change of regional settings announced to the application re-reads the separator.
TEST_F(MainWindow, SettingsChangeRereadsTheDecimalSeparator) {
  // The outcomes above rely on '.', so a setting left over from elsewhere stops the test here.
  ASSERT_EQ(Application->DecimalSeparator(), '.');
  ::setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  // The event must be on the heap, because the queue takes it over and deletes it after delivery.
  QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
  // Posting only queues the event; the separator changes when it is delivered here.
  QCoreApplication::processEvents();
  EXPECT_EQ(Application->DecimalSeparator(), ',');
  // The comma now works both ways, in the entry and in the results: 4 * 3.14 / 3 * 0.125 is
  // 0,523333333333333 and 4 * 3.14 * 0.25 is 3,14.
  EXPECT_EQ(Compute("0,5"), QStringList({"message: Objem koule je 0,523333333333333 metru krychlových.",
                                         "message:  Povrch koule je 3,14 metru čteverčních."}));
  ::setenv("LC_ALL", "C.UTF-8", 1);
  // Puts the point back for the tests that run later in this process. The checks before it do not
  // end the test when they fail, so this step is still reached.
  QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
  QCoreApplication::processEvents();
  EXPECT_EQ(Application->DecimalSeparator(), '.');
}

}  // namespace
