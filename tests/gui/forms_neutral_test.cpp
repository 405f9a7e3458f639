// The forms layer's toolkit-neutral rules, shared by the Qt and Win32 back ends.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms/box_text.h"
#include "platform/forms/embedded.h"
#include "platform/forms/keyboard_rules.h"
#include "platform/forms/layout.h"

namespace forms {
namespace {

TEST(DensityRule, FontHeightFollowsTheDensityRoundedToNearest) {
  struct Case { int designed, dpi, designedDpi, want; };
  for (const Case& c : {Case{-11, 96, 96, -11}, Case{-11, 120, 96, -14}, Case{-11, 144, 96, -17},
                        Case{-11, 192, 96, -22}, Case{-11, 1, 96, -1}, Case{13, 72, 96, 10}}) {
    EXPECT_EQ(FontHeightAt(c.designed, c.dpi, c.designedDpi), c.want) << c.designed << " at " << c.dpi;
  }
}

TEST(DensityRule, LayoutFollowsTheTextHeight) {
  struct Case { int designed, textHeight, want; };
  for (const Case& c : {Case{284, 13, 284}, Case{284, 16, 350}, Case{112, 16, 138}, Case{8, 16, 10},
                        Case{284, 20, 437}, Case{177, 16, 218}, Case{0, 20, 0}}) {
    EXPECT_EQ(ScaledToText(c.designed, c.textHeight, 13), c.want) << c.designed << " at " << c.textHeight;
  }
  EXPECT_EQ(EntryFieldHeight(13), 21);
}

TEST(KeyboardRules, AsTheControlsGiveThem) {
  struct Case { ControlKind control; Key key; KeyAction want; };
  for (const Case& c : {Case{ControlKind::Edit, Key::Enter, KeyAction::Swallow},
                        Case{ControlKind::Edit, Key::Escape, KeyAction::Swallow},
                        Case{ControlKind::Edit, Key::Up, KeyAction::Native},
                        Case{ControlKind::Edit, Key::Left, KeyAction::Native},
                        Case{ControlKind::Edit, Key::Tab, KeyAction::Next},
                        Case{ControlKind::Edit, Key::BackTab, KeyAction::Previous},
                        Case{ControlKind::Button, Key::Enter, KeyAction::Press},
                        Case{ControlKind::Button, Key::Right, KeyAction::Next},
                        Case{ControlKind::Button, Key::Down, KeyAction::Next},
                        Case{ControlKind::Button, Key::Left, KeyAction::Previous},
                        Case{ControlKind::Button, Key::Up, KeyAction::Previous},
                        Case{ControlKind::Button, Key::Escape, KeyAction::Native}}) {
    EXPECT_EQ(ActionFor(c.control, c.key), c.want) << static_cast<int>(c.control) << " " << static_cast<int>(c.key);
  }
}

TEST(KeyboardRules, TabOrderWraps) {
  EXPECT_EQ(TabStep(2, 3, KeyAction::Next), 0u);
  EXPECT_EQ(TabStep(0, 3, KeyAction::Previous), 2u);
  EXPECT_EQ(TabStep(1, 3, KeyAction::Next), 2u);
  EXPECT_EQ(TabStep(0, 0, KeyAction::Next), 0u);
}

TEST(BoxText, CopiedInTheSystemBoxLayout) {
  const std::string rule = "---------------------------\r\n";
  EXPECT_EQ(BoxClipboardText("koule", "Objem koule je 4,18666666666667 metru krychlových.", {"OK"}),
            rule + "koule\r\n" + rule + "Objem koule je 4,18666666666667 metru krychlových.\r\n" + rule + "OK   \r\n" + rule);
}

TEST(Embedded, FoundByNameOnly) {
  static const char bytes[] = "object A: TA\nend\n";
  static const EmbeddedData registered("TNEUTRALTEST", bytes);
  ASSERT_TRUE(FindEmbedded("TNEUTRALTEST").has_value());
  EXPECT_EQ(*FindEmbedded("TNEUTRALTEST"), bytes);
  EXPECT_FALSE(FindEmbedded("TNEUTRALTES").has_value());
  EXPECT_FALSE(FindEmbedded("").has_value());
}

}  // namespace
}  // namespace forms
