// The window at the density the suite runs at (QT_FONT_DPI 96, 120 or 144),
// with the scaling configuration the program sets for itself: the font
// follows the density, the layout follows the font's real height, and the
// window's place on the screen stays as designed.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScreen>
#include <QTest>

#include <cmath>

#include "box_watcher.h"
#include "platform/forms/application.h"
#include "platform/forms/layout.h"
#include "ui/Unit1.h"

namespace {

// At any density, absurd ones too (QT_FONT_DPI 100000, 500000): the window
// stands on the screen at its place, every control inside it, laid out by its
// font, which is as large as fits (the layout following it).
TEST(Density, TheWindowFitsTheScreenAtAnyDensity) {
  forms::Application->CreateForm(Form1);
  const QRect screen = Form1->screen()->geometry();
  EXPECT_EQ(Form1->pos(), QPoint(188, 129));
  EXPECT_GT(Form1->width(), 0);
  EXPECT_LE(Form1->geometry().right(), screen.right());
  EXPECT_LE(Form1->geometry().bottom(), screen.bottom());
  const int text = QFontMetrics(Form1->font()).height();
  EXPECT_EQ(Form1->size(), QSize(static_cast<int>(std::lround(284 * text / 13.0)), static_cast<int>(std::lround(112 * text / 13.0))));
  // One pixel more of font would not fit (or would pass the density's own size).
  QFont larger = Form1->font();
  larger.setPixelSize(larger.pixelSize() + 1);
  const int largerText = QFontMetrics(larger).height();
  const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
  if (Form1->font().pixelSize() < std::lround(11.0 * dpi / 96)) {
    EXPECT_TRUE(188 + std::lround(284 * largerText / 13.0) > screen.right() + 1 ||
                129 + std::lround(112 * largerText / 13.0) > screen.bottom() + 1)
        << "font " << Form1->font().pixelSize();
  }
  for (const QWidget* w : {static_cast<QWidget*>(Form1->Label1), static_cast<QWidget*>(Form1->Edit1),
                           static_cast<QWidget*>(Form1->Button1), static_cast<QWidget*>(Form1->Button2)})
    EXPECT_TRUE(Form1->rect().contains(w->geometry())) << w->objectName().toStdString();
  EXPECT_FALSE(Form1->grab().isNull());  // it paints
}

// A box at any density is one a window system draws, with its icon (the
// density is taken up to 16 times 96, as the user's scale factors are).
TEST(Density, TheErrorBoxFitsTheScreenAtAnyDensity) {
  if (Form1 == nullptr) forms::Application->CreateForm(Form1);
  Form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
  Form1->Edit1->SetWholeText("x");
  testing_support::BoxWatcher watcher;
  QTest::mouseClick(Form1->Button1, Qt::LeftButton);
  ASSERT_EQ(watcher.Texts(), QStringList{"error: 'x' is not a valid floating point value."});
  const QRect box = watcher.Boxes()[0].geometry;
  EXPECT_GT(box.width(), 0);
  EXPECT_LE(box.width(), forms::kMaxWindowSide) << box.width() << "x" << box.height();
  EXPECT_LE(box.height(), forms::kMaxWindowSide) << box.width() << "x" << box.height();
  if (qEnvironmentVariableIntValue("QT_FONT_DPI") <= 144) {  // at the densities of real screens, on the screen
    EXPECT_TRUE(Form1->screen()->availableGeometry().contains(box)) << box.width() << "x" << box.height();
  }
  EXPECT_TRUE(watcher.Boxes()[0].stopIcon);
}

TEST(Density, FontAndLayoutFollowTheDensity) {
  forms::Application->CreateForm(Form1);
  const int dpi = qEnvironmentVariableIntValue("QT_FONT_DPI");
  ASSERT_EQ(Form1->logicalDpiY(), dpi) << "run with QT_FONT_DPI";
  EXPECT_EQ(Form1->devicePixelRatio(), 1.0);  // the toolkit scales nothing itself

  struct Row {
    int dpi;
    int fontPixels;  // 11 * dpi / 96, rounded
  };
  const Row rows[] = {{96, 11}, {120, 14}, {144, 17}};
  const auto row = std::find_if(std::begin(rows), std::end(rows), [dpi](const Row& r) { return r.dpi == dpi; });
  ASSERT_NE(row, std::end(rows));
  EXPECT_EQ(Form1->font().pixelSize(), row->fontPixels);

  const int text = QFontMetrics(Form1->font()).height();
  if (dpi == 96) {
    EXPECT_EQ(text, 13);
  }
  const auto scaled = [text](int v) { return static_cast<int>(std::lround(v * text / 13.0)); };
  EXPECT_EQ(Form1->size(), QSize(scaled(284), scaled(112)));
  EXPECT_EQ(Form1->pos(), QPoint(188, 129));  // the place on the screen is not scaled
  EXPECT_EQ(Form1->Button1->geometry(), QRect(scaled(96), scaled(48), scaled(89), scaled(33)));
  EXPECT_EQ(Form1->Button2->geometry(), QRect(scaled(216), scaled(72), scaled(50), scaled(33)));
  EXPECT_EQ(Form1->Edit1->geometry(), QRect(scaled(8), scaled(24), scaled(177), text + 8));
  EXPECT_EQ(Form1->Label1->pos(), QPoint(scaled(8), scaled(8)));
  EXPECT_NEAR(Form1->Label1->height(), text, 1);  // sized to its text, leading included
  // Every control still lies inside the window, and the captions fit their buttons.
  for (const QWidget* w : {static_cast<QWidget*>(Form1->Label1), static_cast<QWidget*>(Form1->Edit1),
                           static_cast<QWidget*>(Form1->Button1), static_cast<QWidget*>(Form1->Button2)})
    EXPECT_TRUE(Form1->rect().contains(w->geometry())) << w->objectName().toStdString();
  for (const forms::TButton* b : {Form1->Button1, Form1->Button2})
    EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text()), b->width() - 4) << b->text().toStdString();
}

}  // namespace
