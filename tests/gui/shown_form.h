#pragma once
// The program's main form for a test suite: created and shown once, then
// active with an empty entry field before each test.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/forms/application.h"
#include "ui/Unit1.h"

namespace testing_support {

class ShownForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    forms::Application->CreateForm(Form1);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  }
  void SetUp() override {
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    Form1->Edit1->SetWholeText(QString());
  }
};

}  // namespace testing_support
