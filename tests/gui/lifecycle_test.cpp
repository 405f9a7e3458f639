// Creating forms into their variables, running the loop, and ending it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QTimer>

#include <stdexcept>

#include "platform/forms/application.h"
#include "platform/forms/qt/form_loader.h"
#include "ui/Unit1.h"

namespace {

using forms::Application;

// A form without a description resource of its own.
class TNoDescription : public forms::TForm {
 public:
  TNoDescription() { constructedInto = variable; }
  std::string ClassName() const override { return "TNoDescription"; }
  const forms::PublishedTable& Published() const override {
    static const forms::PublishedTable none;
    return none;
  }
  static TNoDescription* variable;
  static void* constructedInto;
};
TNoDescription* TNoDescription::variable = nullptr;
void* TNoDescription::constructedInto = nullptr;

class TThrowingForm : public TNoDescription {
 public:
  TThrowingForm() { throw std::runtime_error("no"); }
};

TEST(CreateForm, VariableIsSetBeforeTheConstructorAndClearedOnFailure) {
  EXPECT_THROW(Application->CreateForm(TNoDescription::variable), forms::FormError);
  EXPECT_NE(TNoDescription::constructedInto, nullptr);  // the constructor saw its own variable
  EXPECT_EQ(TNoDescription::variable, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);

  TThrowingForm* throwing = nullptr;
  EXPECT_THROW(Application->CreateForm(throwing), std::runtime_error);
  EXPECT_EQ(throwing, nullptr);
}

// At start the field has the focus, and Enter there runs nothing.
TEST(Run, StartsWithTheFocusInTheField) {
  Application->CreateForm(Form1);
  bool focused = false, showedNothing = true;
  QTimer::singleShot(0, [&] {
    focused = QTest::qWaitForWindowActive(Form1) && QApplication::focusWidget() == Form1->Edit1;
    Form1->Edit1->setText("1");
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    showedNothing = QApplication::activeModalWidget() == nullptr && Sphere.Radius == 0;
    Form1->Close();
  });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(focused);
  EXPECT_TRUE(showedNothing);
}

TEST(Run, Button2EndsTheProgramWithExitCodeZero) {
  Application->CreateForm(Form1);
  ASSERT_EQ(Application->MainForm(), Form1);
  Form1->Edit1->setText("whatever is typed");
  bool stillVisibleAfterClose = false;
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    stillVisibleAfterClose = Form1->isVisible();  // the loop ends first; closing does not hide
  });
  EXPECT_EQ(Application->Run(), 0);
  EXPECT_TRUE(stillVisibleAfterClose);
  EXPECT_EQ(Application->MainForm(), nullptr);  // destroyed at the end
}

TEST(Run, TheWindowManagersCloseEndsItToo) {
  Application->CreateForm(Form1);
  QTimer::singleShot(0, [] { Form1->close(); });
  EXPECT_EQ(Application->Run(), 0);
}

}  // namespace
