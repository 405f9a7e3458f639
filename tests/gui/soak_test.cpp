// Ten thousand seeded random user actions on the real window: typing, clicks,
// keys; every box dismissed as a user would. The program must survive all of
// it, show only texts it can show, and still end with exit code 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <random>

#include "box_watcher.h"
#include "platform/forms/application.h"
#include "platform/runtime/conversions/text_to_float.h"
#include "platform/runtime/text/charset.h"
#include "ui/Unit1.h"

namespace {

using forms::Application;
using testing_support::BoxWatcher;

constexpr int kActions = 10000;

const char* const kFragments[] = {
    "0", "1", "2", "3", "7", "9", "42", "2,5", "2.5", ",", ".", " ", "  ", "-", "+", "e", "E", "e-", "E+",
    "1e400", "-1e400", "1e5000", "3,5018e102", "1e-400", "1e-110", "999999999999999999999999", "0,0001",
    "ěščřžýáíé", "Poloměr", "日本", "\t", "abc", "%s%n", "'", "1 000", "1,000.5", "100000", "0,001",
};

// Types `text` as keystrokes on `widget`, letters outside ASCII included.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// Every text the program itself can put into a box.
bool IsKnownBoxText(const testing_support::SeenBox& box, char separator) {
  static const QRegularExpression volume("^Objem koule je (\\S+) metru krychlových\\.$");
  static const QRegularExpression surface("^ Povrch koule je (\\S+) metru čteverčních\\.$");
  static const QRegularExpression convert("^'(.*)' is not a valid floating point value\\.$",
                                          QRegularExpression::DotMatchesEverythingOption);
  if (box.kind == "error") return box.text == "Floating point overflow." || convert.match(box.text).hasMatch();
  if (box.text == "Poloměr koule musí být kladný! Chcete poloměr zadat znovu?") return true;
  for (const auto* re : {&volume, &surface}) {
    const auto m = re->match(box.text);
    if (m.hasMatch()) {
      // The number must be one the program itself reads back.
      return runtime::TryTextToFloat(m.captured(1).toStdString(), separator).has_value();
    }
  }
  return false;
}

TEST(Soak, TenThousandRandomActions) {
  Application->CreateForm(Form1);
  Form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  const char separator = Application->DecimalSeparator();

  std::mt19937 rng(20261215);
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int boxesSeen = 0, computations = 0;
  for (int action = 0; action < kActions; ++action) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "action " << action;
    const QString textBefore = Form1->Edit1->WholeText();
    BoxWatcher watcher(pick(5) == 0 ? Qt::Key_Escape : Qt::Key_Return);
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: {  // type a fragment where the focus is; a blank on "KONEC" would end it
        const QString fragment = QString::fromUtf8(kFragments[pick(std::size(kFragments))]);
        if (focus == Form1->Button2 && fragment.contains(' ')) break;
        Type(focus, fragment);
        break;
      }
      case 3:  // start over
        Form1->Edit1->SetWholeText(QString());
        break;
      case 4:
      case 5:  // click "Vypočti"
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        ++computations;
        EXPECT_EQ(Form1->Edit1->WholeText(), textBefore) << "action " << action;
        break;
      case 6:  // click into the field
        QTest::mouseClick(Form1->Edit1, Qt::LeftButton, {}, QPoint(pick(170) + 2, 10));
        break;
      default: {  // a key on whatever has the focus; Enter and Space on "KONEC" would end it
        static const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                       Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space,
                                       Qt::Key_Backspace, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[pick(std::size(keys))];
        const bool presses = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (focus == Form1->Button2 && presses) break;
        QTest::keyClick(focus, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      }
    }
    for (const auto& box : watcher.Boxes()) {
      ++boxesSeen;
      EXPECT_TRUE(IsKnownBoxText(box, separator)) << box.kind.toStdString() << ": " << box.text.toStdString();
    }
    ASSERT_TRUE(Form1->isVisible()) << "action " << action;
    if (!watcher.Boxes().empty()) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(Form1)) << "action " << action;
    }
  }
  EXPECT_GT(computations, kActions / 10);
  EXPECT_GT(boxesSeen, computations);

  QTimer::singleShot(0, [] { QTest::mouseClick(Form1->Button2, Qt::LeftButton); });
  EXPECT_EQ(Application->Run(), 0);
}

}  // namespace
