// The forms layer's toolkit-neutral rules, shared by the Qt and Win32 back ends.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/forms/box_text.h"
#include "platform/forms/embedded.h"
#include "platform/forms/form_core.h"
#include "platform/forms/keyboard_rules.h"
#include "platform/forms/layout.h"

namespace forms {
namespace {

// Checks the rules for sizes, visible text, tab order, keys and embedded data by calling them as
// plain functions, with no window opened. The larger tests walk a table of cases and print the
// failing input, so a new edge case is usually one more row. Some rules build on others: the
// density rounding checked first comes back through the form settings, and the visible-character
// rule comes back inside the error text. The main window tests meet several of the same numbers
// and key rules again through real widgets.
TEST(DensityRule, FontHeightFollowsTheDensityRoundedToNearest) {
  struct Case { int designed, dpi, designedDpi, want; };
  for (const Case& c : {Case{-11, 96, 96, -11}, Case{-11, 120, 96, -14}, Case{-11, 144, 96, -17},
                        Case{-11, 192, 96, -22}, Case{-11, 1, 96, -1}, Case{13, 72, 96, 10},
                        // Absurd densities: never taller than the largest window, never overflowing.
                        Case{-11, 100000, 96, -kMaxWindowSide}, Case{128, 2147483647, 72, kMaxWindowSide}}) {
    // At 144 dpi -11 becomes -16.5 and goes to -17, so halves round away from zero. At 1 dpi the
    // exact value is about -0.11, yet the height stays -1 and does not vanish to 0. The product
    // 128 * 2147483647 does not fit in 32 bits, so a plain int multiplication would fail the last
    // row.
    EXPECT_EQ(FontHeightAt(c.designed, c.dpi, c.designedDpi), c.want) << c.designed << " at " << c.dpi;
  }
}

TEST(DensityRule, LayoutFollowsTheTextHeight) {
  struct Case { int designed, textHeight, want; };
  for (const Case& c : {Case{284, 13, 284}, Case{284, 16, 350}, Case{112, 16, 138}, Case{8, 16, 10},
                        Case{284, 20, 437}, Case{177, 16, 218}, Case{0, 20, 0}}) {
    // Lengths scale by the text height over 13 and round to nearest: 284 * 16 / 13 is 349.54, so
    // 350, and 112 * 16 / 13 is 137.85, so 138.
    EXPECT_EQ(ScaledToText(c.designed, c.textHeight, 13), c.want) << c.designed << " at " << c.textHeight;
  }
  // Eight more than the text height; the main window's field is 21 high beside a label of 13.
  EXPECT_EQ(EntryFieldHeight(13), 21);
}

// The largest size that fits, found by halving: a few questions whatever the range.
TEST(DensityRule, LargestFittingHalvesTheRange) {
  struct Case { int low, high, bound, want; };
  for (const Case& c : {Case{1, 100000, 37, 37}, Case{1, 100000, 100000, 100000}, Case{1, 100000, 1, 1},
                        Case{11, 57292, 28, 28}, Case{11, 57292, 5, 11},  // none fits: the floor
                        Case{11, 11, 5, 11}, Case{20, 10, 100, 20}, Case{1, 2147483647, 1000, 1000}}) {
    int asked = 0;
    const int got = LargestFitting(c.low, c.high, [&](int n) {
      ++asked;
      // The probe may be asked only about sizes inside the range. From 20 to 10 there is none, so
      // a single question would fail one of these checks, and the floor 20 must come back unasked.
      EXPECT_GE(n, c.low);
      EXPECT_LE(n, c.high);
      return n <= c.bound;
    });
    // When nothing fits, the floor comes back although the probe would refuse it: 11 for a bound
    // of 5. The result alone is no proof that the size fits.
    EXPECT_EQ(got, c.want) << c.low << " to " << c.high << ", fits up to " << c.bound;
    // A range of 2147483647 sizes takes about 31 halvings, so 33 leaves a little room, while
    // trying sizes one by one up to 1000 would fail.
    EXPECT_LE(asked, 33) << c.low << " to " << c.high;
  }
}

// The error box shows every character: what a label would drop or draw as
// nothing becomes '?'; everything else, the no-break space included, stays.
TEST(BoxText, EveryCharacterIsVisible) {
  struct Case { std::string text, want; };
  // The length 3 keeps the zero byte inside the string, which would otherwise end there. The
  // literals are split because a hex escape would take the digit after it as its own.
  for (const Case& c : {Case{"1\xAD" "2", "1?2"}, Case{std::string("a\0b", 3), "a?b"}, Case{"\x1B[2J\x7F", "?[2J?"},
                        Case{"\t\r\n\v\f", "?????"}, Case{"2\xA0" "5", "2\xA0" "5"},
                        Case{"\x8A\x9A\x80\x85\xFF ?", "\x8A\x9A\x80\x85\xFF ?"}, Case{"", ""}}) {
    EXPECT_EQ(VisibleInBox(c.text), c.want) << testing::PrintToString(c.text);
  }
}

// What the error display shows, on every back end: the full stop by the
// message's own last character, then every character visible.
TEST(BoxText, TheErrorDisplaysText) {
  struct Case { std::string message, want; };
  for (const Case& c : {Case{"Floating point overflow", "Floating point overflow."}, Case{"done.", "done."},
                        Case{"what!", "what!"}, Case{"a\tb", "a?b."}, Case{"line\n", "line?"},
                        Case{std::string("'1\0'", 4) + " is not a valid floating point value",
                             "'1?' is not a valid floating point value."},
                        Case{"\x1B[2J", "?[2J."}, Case{"", ""}}) {
    // "line\n" is judged by its newline and gets no full stop, then the newline turns into '?'.
    // "a\tb" ends in a letter, so it gets one. An empty message stays empty.
    EXPECT_EQ(ErrorBoxText(runtime::Exception(c.message)), c.want) << testing::PrintToString(c.message);
  }
}

// The order Tab follows: by TabOrder, those without one after in creation
// order; labels never take the focus.
TEST(FormBuilding, TabOrderByTabOrderThenCreation) {
  const auto control = [](const char* className, int tabOrder) {
    detail::ControlSettings c;
    c.className = className;
    c.tabOrder = tabOrder;
    return c;
  };
  struct Case { std::vector<detail::ControlSettings> controls; std::vector<std::size_t> want; };
  // The expected values are indexes into the controls, not TabOrder values. In the third case the
  // orders are -1, 5, -1, 2: index 3 comes first, then 1, then the two buttons without an order, 0
  // before 2.
  for (const Case& c : {Case{{control("TLabel", -1), control("TEdit", 0), control("TButton", 1), control("TButton", 2)},
                             {1, 2, 3}},
                        Case{{control("TButton", 1), control("TEdit", 0)}, {1, 0}},
                        Case{{control("TButton", -1), control("TEdit", 5), control("TButton", -1), control("TEdit", 2)},
                             {3, 1, 0, 2}},
                        Case{{control("TLabel", -1)}, {}}, Case{{}, {}}}) {
    EXPECT_EQ(TabOrder(c.controls), c.want) << c.controls.size() << " controls";
  }
}

// Font.Height follows the density from PixelsPerInch; without one the form
// has the 8-point font (-11 at 96 dpi) on every back end.
TEST(FormBuilding, FontHeightWithAndWithoutFontHeight) {
  struct Case { int fontHeight, pixelsPerInch, dpi, want; };
  for (const Case& c : {Case{-11, 96, 96, -11}, Case{-11, 96, 144, -17}, Case{-16, 120, 96, -13}, Case{14, 96, 120, 18},
                        Case{0, 96, 96, -11}, Case{0, 96, 144, -17}, Case{0, 120, 120, -14}}) {
    detail::FormSettings s;
    s.fontHeight = c.fontHeight;
    s.pixelsPerInch = c.pixelsPerInch;
    // A given height scales from its own density: -16 at 120 shown at 96 is -12.8, so -13. The
    // default scales from 96 whatever PixelsPerInch says: with 120 and 120 it is -13.75, so -14,
    // not -11.
    EXPECT_EQ(FontHeightFor(s, c.dpi), c.want) << c.fontHeight << " at " << c.pixelsPerInch << " shown at " << c.dpi;
  }
}

TEST(FormBuilding, FontStyleAndControlKinds) {
  detail::FormSettings s;
  s.fontStyle = {"fsItalic", "fsStrikeOut"};
  const FontStyle style = StyleOf(s);
  // Styles that are not listed must come out false, so a flag left on by default shows up here.
  EXPECT_FALSE(style.bold);
  EXPECT_TRUE(style.italic);
  EXPECT_FALSE(style.underline);
  EXPECT_TRUE(style.strikeOut);
  struct Case { const char* className; ControlKind want; };
  for (const Case& c : {Case{"TLabel", ControlKind::Label}, Case{"TEdit", ControlKind::Edit}, Case{"TButton", ControlKind::Button}}) {
    detail::ControlSettings control;
    control.className = c.className;
    EXPECT_EQ(KindOf(control), c.want) << c.className;
  }
}

TEST(KeyboardRules, AsTheControlsGiveThem) {
  struct Case { ControlKind control; Key key; KeyAction want; };
  // The field needs the arrows for its caret, so they stay native there, while on a button they
  // move the focus as Tab does.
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
  // Stepping back from the first of three gives 2, not the huge number that 0 - 1 makes in an
  // unsigned index.
  EXPECT_EQ(TabStep(0, 3, KeyAction::Previous), 2u);
  EXPECT_EQ(TabStep(1, 3, KeyAction::Next), 2u);
  // With no controls the count cannot be used as a divisor; the answer is 0 although no control
  // has that index.
  EXPECT_EQ(TabStep(0, 0, KeyAction::Next), 0u);
}

TEST(BoxText, CopiedInTheSystemBoxLayout) {
  const std::string rule = "---------------------------\r\n";
  // The three spaces after the button caption and the closing rule belong to the layout, so
  // neither may be trimmed.
  EXPECT_EQ(BoxClipboardText("koule", "Objem koule je 4,18666666666667 metru krychlových.", {"OK"}),
            rule + "koule\r\n" + rule + "Objem koule je 4,18666666666667 metru krychlových.\r\n" + rule + "OK   \r\n" + rule);
}

TEST(Embedded, FoundByNameOnly) {
  static const char bytes[] = "object A: TA\nend\n";
  // Constructing this object is what makes the name known, so it has to come before the lookups.
  // It and the bytes are static, so neither dies with the test body.
  static const EmbeddedData registered("TNEUTRALTEST", bytes);
  ASSERT_TRUE(FindEmbedded("TNEUTRALTEST").has_value());
  EXPECT_EQ(*FindEmbedded("TNEUTRALTEST"), bytes);
  // One letter short must miss: the whole name has to match, not a prefix.
  EXPECT_FALSE(FindEmbedded("TNEUTRALTES").has_value());
  EXPECT_FALSE(FindEmbedded("").has_value());
}

}  // namespace
}  // namespace forms
