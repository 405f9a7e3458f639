// The window on a denser screen that the toolkit does not scale for us
// (run at 144 dots per inch with the toolkit's own scaling off): the font
// follows the density and the layout follows the font's real height.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cmath>

#include "platform/forms/application.h"
#include "ui/Unit1.h"

namespace {

TEST(DenserScreen, FontAndLayoutFollowTheDensity) {
  forms::Application->CreateForm(Form1);
  const int dpi = Form1->logicalDpiY();
  ASSERT_EQ(dpi, 144) << "run with QT_FONT_DPI=144 QT_ENABLE_HIGHDPI_SCALING=0";
  EXPECT_EQ(Form1->font().pixelSize(), 17);  // 11 * 144 / 96 = 16.5, rounded

  const int text = QFontMetrics(Form1->font()).height();
  ASSERT_NE(text, 13);
  const auto scaled = [text](int v) { return static_cast<int>(std::lround(v * text / 13.0)); };
  EXPECT_EQ(Form1->size(), QSize(scaled(284), scaled(112)));
  EXPECT_EQ(Form1->pos(), QPoint(188, 129));  // the place on the screen is not scaled
  EXPECT_EQ(Form1->Button1->geometry(), QRect(scaled(96), scaled(48), scaled(89), scaled(33)));
  EXPECT_EQ(Form1->Button2->geometry(), QRect(scaled(216), scaled(72), scaled(50), scaled(33)));
  EXPECT_EQ(Form1->Edit1->geometry(), QRect(scaled(8), scaled(24), scaled(177), text + 8));
  EXPECT_EQ(Form1->Label1->height(), text);
  // Every control still lies inside the window.
  for (const QWidget* w : {static_cast<QWidget*>(Form1->Label1), static_cast<QWidget*>(Form1->Edit1),
                           static_cast<QWidget*>(Form1->Button1), static_cast<QWidget*>(Form1->Button2)})
    EXPECT_TRUE(Form1->rect().contains(w->geometry())) << w->objectName().toStdString();
}

}  // namespace
