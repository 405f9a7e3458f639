// Form descriptions: the good one builds and binds, every broken one is
// refused with the line named and nothing built.
#include "platform/forms/qt/form_loader.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cstdlib>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/layout.h"

namespace {

using forms::FormError;
using forms::LoadForm;

// The form class that the descriptions in these tests name. It publishes two controls and one
// handler, and a description loads only if it has objects for both Edit1 and Button1 and binds
// Button1Click to some event. That is why even the tests about fonts or sizes carry these two
// objects.
class TTestForm : public forms::TForm {
 public:
  // Both pointers start null, so a test can tell that a load has bound them, and ExpectRefusedWith
  // that a refused load has not.
  forms::TEdit* Edit1 = nullptr;
  forms::TButton* Button1 = nullptr;
  // Counts the runs of the handler on this instance, which shows that OnClick was bound to the
  // very form being loaded.
  int clicks = 0;
  void Button1Click(forms::TObject*) { ++clicks; }

  // Has to equal the class after the colon on the description's first line; "object T: TOther" is
  // refused as describing another class.
  std::string ClassName() const override { return "TTestForm"; }
  const forms::PublishedTable& Published() const override {
    // Built on the first call and shared by all instances. That works because the entries hold
    // pointers to members, not to the controls of one form. The class given as text is checked
    // against the description: an object Edit1 of class TButton is refused because the table says
    // TEdit.
    static const forms::PublishedTable table = {
        {forms::Field(&TTestForm::Edit1, "Edit1", "TEdit"), forms::Field(&TTestForm::Button1, "Button1", "TButton")},
        {forms::Method(&TTestForm::Button1Click, "Button1Click")},
    };
    return table;
  }
};

// One description with several special cases at once: a doubled quote that stands for one, a set
// of two styles, an Edit1 that comes first in the text but second by TabOrder, and a label, Spare,
// for which the form has no field. BuildsAndBindsAGoodDescription checks each of them, so a change
// here needs a change there.
const char* kGood = R"(object Test1: TTestForm
  ClientWidth = 200
  ClientHeight = 100
  Caption = 'It''s a test'
  Font.Style = [fsBold, fsItalic]
  object Edit1: TEdit
    Left = 4
    Top = 5
    Width = 100
    Height = 21
    Text = 'ahoj'
    TabOrder = 1
  end

  object Button1: TButton
    Caption = 'Go'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Spare: TLabel
    Caption = 'no field for me'
  end
end
)";

// Loading `text` fails with `message` and leaves the form untouched.
void ExpectRefusedWith(const std::string& name, const std::string& text, const std::string& message) {
  {
    // A new form for each case, so that nothing left by one refusal can hide or cause another.
    TTestForm form;
    // Remembered rather than assumed empty, so the check after the load holds whatever title a new
    // form has.
    const QString titleBefore = form.windowTitle();
    try {
      LoadForm(form, "TEST", text);
      // Records the failure without leaving the function, so the checks on the untouched form
      // still run. An exception of another type than FormError is not caught here and fails the
      // whole test.
      ADD_FAILURE() << name << ": loaded";
    } catch (const FormError& e) {
      // The whole message is compared, line number included, so a reworded message or a shifted
      // line count breaks the rows below.
      EXPECT_EQ(e.Message(), message) << name;
    }
    // Nothing half-built: no controls, no fields, no properties applied.
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty()) << name;
    EXPECT_EQ(form.Edit1, nullptr) << name;
    EXPECT_EQ(form.windowTitle(), titleBefore) << name;
  }
}

// Owns its strings, for rows that are put together at run time or hold NUL bytes. A plain C string
// would end at the first NUL.
struct StringRow {
  std::string name, text, message;
};
// Takes an array of C string rows as well as a vector of StringRow; a row type needs only name,
// text and message that convert to std::string. With a C string row the conversion stops at the
// first NUL, so of the UTF-16 row only the byte order mark and one letter reach the loader.
template <class Rows>
void ExpectRefused(const Rows& rows) {
  for (const auto& r : rows) ExpectRefusedWith(r.name, r.text, r.message);
}

TEST(FormLoader, BuildsAndBindsAGoodDescription) {
  TTestForm form;
  LoadForm(form, "TEST", kGood);
  // ASSERT and not EXPECT, because the lines below dereference both pointers and must not run if
  // one is null.
  ASSERT_NE(form.Edit1, nullptr);
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Edit1->WholeText(), "ahoj");
  EXPECT_EQ(form.windowTitle(), "It's a test");
  EXPECT_TRUE(form.font().bold());
  EXPECT_EQ(form.Edit1->geometry().topLeft(), QPoint(4, 5));
  EXPECT_NE(form.findChild<forms::TLabel*>("Spare"), nullptr);
  // The chain links widgets that cannot take the focus too, such as the label, so those are
  // skipped until the next real Tab stop. Button1 has TabOrder 0 and Edit1 has 1, so Edit1 must
  // follow although it was described first.
  QWidget* next = form.Button1->nextInFocusChain();
  while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
  EXPECT_EQ(next, form.Edit1);  // TabOrder, not creation order
  // click() runs the connected handler before it returns, so the count can be read at once,
  // without an event loop.
  form.Button1->click();
  EXPECT_EQ(form.clicks, 1);
}

// Designed with text 26 pixels high, laid out where text is 13 high: half size.
TEST(FormLoader, ScalesTheLayoutByTheRealTextHeight) {
  TTestForm form;
  LoadForm(form, "TEST", R"(object T: TTestForm
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  TextHeight = 26
  ClientWidth = 200
  ClientHeight = 100
  Left = 50
  Top = 60
  object Edit1: TEdit
  end
  object Button1: TButton
    Left = 10
    Top = 20
    Width = 80
    Height = 40
    OnClick = Button1Click
  end
end
)");
  // The height is measured, not taken to be 13, so the expectations follow whatever font was
  // really chosen. With 13 the factor is 13 / 26: the client area becomes 100 by 50 and the button
  // goes from 10, 20, 80, 40 to 5, 10, 40, 20.
  const int text = QFontMetrics(form.font()).height();
  const auto scaled = [text](int v) { return static_cast<int>(std::lround(v * text / 26.0)); };
  EXPECT_EQ(form.size(), QSize(scaled(200), scaled(100)));
  EXPECT_EQ(form.Button1->geometry(), QRect(scaled(10), scaled(20), scaled(80), scaled(40)));
  EXPECT_EQ(form.pos(), QPoint(50, 60));  // the window's place is not scaled
}

TEST(FormLoader, RefusesBrokenDescriptionsNamingTheLine) {
  struct Row {
    const char* name;
    const char* text;
    const char* message;
  };
  // Lines count from 1, and an object without its 'end' is reported at the line that opened it.
  // Many rows also lack Edit1, Button1 or the handler, yet get the message for their own fault:
  // the check for published names comes after the faults found on a line. That check concerns the
  // description as a whole, so its messages carry no line number.
  const Row rows[] = {
      {"empty", "", "TEST line 1: the description is empty"},
      {"no object", "Left = 1\n", "TEST line 1: expected 'object Name: Class'"},
      {"no end", "object T: TTestForm\n  Left = 1\n", "TEST line 1: object T has no 'end'"},
      {"extra end", "object T: TTestForm\nend\nend\n", "TEST line 3: text after the last 'end'"},
      {"wrong form class", "object T: TOther\nend\n", "TEST line 1: describes TOther, not TTestForm"},
      {"unknown class", "object T: TTestForm\n object X: TGrid\n end\nend\n", "TEST line 2: unknown class TGrid"},
      {"unknown property", "object T: TTestForm\n Colour = clRed\nend\n", "TEST line 2: TTestForm has no property Colour"},
      {"property of another class", "object T: TTestForm\n object Edit1: TEdit\n  Caption = 'x'\n end\nend\n",
       "TEST line 3: TEdit has no property Caption"},
      {"unknown handler", "object T: TTestForm\n object Button1: TButton\n  OnClick = Missing\n end\nend\n",
       "TEST line 3: no published handler Missing"},
      {"field of another class", "object T: TTestForm\n object Edit1: TButton\n end\nend\n",
       "TEST line 2: field Edit1 is a TEdit, not a TButton"},
      {"duplicate name", "object T: TTestForm\n object A: TLabel\n end\n object A: TLabel\n end\nend\n",
       "TEST line 4: a second object named A"},
      {"string for integer", "object T: TTestForm\n Left = 'x'\nend\n", "TEST line 2: Left takes an integer"},
      {"huge integer", "object T: TTestForm\n Left = 99999999999999999999\nend\n",
       "TEST line 2: '99999999999999999999' is not an integer in range"},
      {"unterminated string", "object T: TTestForm\n Caption = 'abc\nend\n", "TEST line 2: unterminated string"},
      {"bad identifier value", "object T: TTestForm\n BorderStyle = bsRound\nend\n",
       "TEST line 2: bsRound is not a value of BorderStyle"},
      {"bad colour", "object T: TTestForm\n Color = clPink\nend\n", "TEST line 2: unknown colour clPink"},
      {"bad set", "object T: TTestForm\n Font.Style = [fsBold,]\nend\n", "TEST line 2: a set holds identifiers only"},
      {"bad style", "object T: TTestForm\n Font.Style = [fsHuge]\nend\n", "TEST line 2: fsHuge is not a font style"},
      {"no value", "object T: TTestForm\n Left =\nend\n", "TEST line 2: missing value"},
      {"garbage line", "object T: TTestForm\n %%%\nend\n", "TEST line 2: expected 'Property = value', 'object' or 'end'"},
      {"control in a control", "object T: TTestForm\n object B: TButton\n  object C: TLabel\n  end\n end\nend\n",
       "TEST line 3: TButton cannot hold controls"},
      {"negative width", "object T: TTestForm\n object B: TButton\n  Width = -5\n end\nend\n",
       "TEST line 3: Width = -5 is out of range (0 to 4096)"},
      // The object whose 'end' is missing is named, not the form that ran out of lines.
      {"inner end missing", "object T: TTestForm\n  object Edit1: TEdit\n    Left = 1\nend\n",
       "TEST line 2: object Edit1 has no 'end'"},
      {"inner end missing before a sibling",
       "object T: TTestForm\n  object Edit1: TEdit\n  object Button1: TButton\n  end\nend\n",
       "TEST line 2: object Edit1 has no 'end'"},
      {"UTF-16 text", "\xFF\xFEo\0b\0", "TEST line 1: the description is UTF-16; it must be UTF-8"},
      {"property set twice", "object T: TTestForm\n Left = 1\n Top = 2\n Left = 3\nend\n",
       "TEST line 4: Left is set twice (first on line 2)"},
      {"control property set twice",
       "object T: TTestForm\n object Button1: TButton\n  OnClick = Button1Click\n  OnClick = Button1Click\n end\nend\n",
       "TEST line 4: OnClick is set twice (first on line 3)"},
      // What the form's code relies on must all be there.
      {"published field without object",
       "object T: TTestForm\n object Button1: TButton\n  OnClick = Button1Click\n end\nend\n",
       "TEST: no object for the published field Edit1"},
      {"published field under another name",
       "object T: TTestForm\n object Edit2: TEdit\n end\n object Button1: TButton\n  OnClick = Button1Click\n end\nend\n",
       "TEST: no object for the published field Edit1"},
      {"published handler never bound",
       "object T: TTestForm\n object Edit1: TEdit\n end\n object Button1: TButton\n end\nend\n",
       "TEST: no event is bound to the published handler Button1Click"},
  };
  ExpectRefused(rows);
}

// Each property's sane range and form, each limit of the description, and
// messages that show hostile text escaped and shortened.
TEST(FormLoader, RefusesAbsurdValuesAndOversizedDescriptions) {
  const auto form = [](const std::string& properties) { return "object T: TTestForm\n" + properties + "end\n"; };
  const auto control = [](const std::string& properties) {
    return "object T: TTestForm\n object Button1: TButton\n" + properties + " end\nend\n";
  };
  std::string labels;
  for (int i = 0; i < 1000; ++i) labels += " object L" + std::to_string(i) + ": TLabel\n end\n";
  std::string nested;
  for (int i = 0; i < 18; ++i) nested += "object A" + std::to_string(i) + ": TLabel\n";
  // Long enough to show the shortening: messages keep the first 32 and the last 16 characters with
  // an ellipsis between them.
  const std::string longName(100000, 'A');
  const std::string longCaption(5000, 'x');
  // Seventeen items, one over the limit. All are fsBold, so the row also requires the count to be
  // reported before the repetition.
  std::string manyStyles;
  for (int i = 0; i < 17; ++i) manyStyles += (i ? ", " : "") + std::string("fsBold");
  // Rows with NUL bytes give the length explicitly, and it must be corrected when the text
  // changes. The little-endian UTF-32 mark begins with the two bytes of the UTF-16 one, so the
  // longer mark has to be recognised first. A font and a text height that do not go together are
  // reported at the later of the two lines. The bound is half: TextHeight 20 allows a font of 40
  // but not 41, and the default 13 allows 26 but not 27.
  const std::vector<StringRow> rows = {
      {"client width", form(" ClientWidth = 100000\n"), "TEST line 2: ClientWidth = 100000 is out of range (1 to 4096)"},
      {"client height", form(" ClientHeight = 0\n"), "TEST line 2: ClientHeight = 0 is out of range (1 to 4096)"},
      {"text height", form(" TextHeight = 1\n"), "TEST line 2: TextHeight = 1 is out of range (8 to 72)"},
      {"pixels per inch", form(" PixelsPerInch = 100000\n"), "TEST line 2: PixelsPerInch = 100000 is out of range (72 to 480)"},
      {"font height", form(" Font.Height = -100000\n"), "TEST line 2: Font.Height = -100000 is out of range (-128 to 128)"},
      {"font height up", form(" Font.Height = 100000\n"), "TEST line 2: Font.Height = 100000 is out of range (-128 to 128)"},
      // Each value in its range, but together a window no system can draw.
      {"text height below its font",
       form(" Font.Height = -128\n PixelsPerInch = 72\n TextHeight = 8\n ClientWidth = 4096\n ClientHeight = 4096\n"),
       "TEST line 4: TextHeight = 8 does not go with Font.Height = -128: a text line is at least half as high as its font"},
      {"font above the text height", form(" TextHeight = 20\n Font.Height = 41\n"),
       "TEST line 3: TextHeight = 20 does not go with Font.Height = 41: a text line is at least half as high as its font"},
      {"font above the default text height", form(" Font.Height = -27\n"),
       "TEST line 2: TextHeight = 13 does not go with Font.Height = -27: a text line is at least half as high as its font"},
      {"left", form(" Left = 100000\n"), "TEST line 2: Left = 100000 is out of range (-16384 to 16384)"},
      {"top", form(" Top = -100000\n"), "TEST line 2: Top = -100000 is out of range (-16384 to 16384)"},
      // The most negative 64-bit integer: no negation overflows on the way.
      {"least integer", form(" Left = -9223372036854775808\n"),
       "TEST line 2: Left = -9223372036854775808 is out of range (-16384 to 16384)"},
      {"below the least integer", form(" Left = -9223372036854775809\n"),
       "TEST line 2: '-9223372036854775809' is not an integer in range"},
      {"control left", control("  Left = 5000\n"), "TEST line 3: Left = 5000 is out of range (-4096 to 4096)"},
      {"control height", control("  Height = 4097\n"), "TEST line 3: Height = 4097 is out of range (0 to 4096)"},
      {"tab order", control("  TabOrder = 1001\n"), "TEST line 3: TabOrder = 1001 is out of range (0 to 1000)"},
      {"invalid UTF-8", form(" Caption = 'Vyp\xFF\xFEti'\n"), "TEST line 2: Caption = 'Vyp\\xFF\\xFEti': not UTF-8"},
      {"NUL in a string", form(std::string(" Caption = 'a\0b'\n", 17)), "TEST line 2: Caption = 'a\\x00b': a control character"},
      {"escape in a string", form(" Caption = 'a\x1B[2J'\n"), "TEST line 2: Caption = 'a\\x1B[2J': a control character"},
      {"no Windows-1250 form", control("  Caption = 'Go \xF0\x9F\x98\x80'\n"),
       "TEST line 3: Caption = 'Go \xF0\x9F\x98\x80': a character without a Windows-1250 form"},
      {"long caption", form(" Caption = '" + longCaption + "'\n"),
       "TEST line 2: a string longer than 4096 bytes"},
      {"long font name", form(" Font.Name = '" + std::string(32, 'F') + "'\n"),
       "TEST line 2: Font.Name = '" + std::string(32, 'F') + "': longer than 31 bytes"},
      {"style twice", form(" Font.Style = [fsBold, fsItalic, fsBold]\n"), "TEST line 2: fsBold is in Font.Style twice"},
      {"many styles", form(" Font.Style = [" + manyStyles + "]\n"), "TEST line 2: a set of more than 16 items"},
      {"too many objects", "object T: TTestForm\n" + labels + " object Extra: TLabel\n end\nend\n",
       "TEST line 2002: more than 1000 controls"},
      {"nested too deep", nested, "TEST line 18: objects nested too deep"},
      {"too large", form(" Caption = 'x'\n" + std::string(1u << 20, ' ')), "TEST line 1: the description is larger than 1048576 bytes"},
      {"UTF-32 little-endian", std::string("\xFF\xFE\0\0o\0\0\0", 8), "TEST line 1: the description is UTF-32; it must be UTF-8"},
      {"UTF-32 big-endian", std::string("\0\0\xFE\xFF\0\0\0o", 8), "TEST line 1: the description is UTF-32; it must be UTF-8"},
      // Control characters never reach the terminal raw; long text is shortened.
      {"escape in a name", form(" Foo\x1B[2J\x1B[31m = 1\n"), "TEST line 2: 'Foo\\x1B[2J\\x1B[31m' is not a property name"},
      {"carriage return in a value", form(" Left = 1\r88\n"), "TEST line 2: '1\\r88' is not an integer in range"},
      {"long name", form(" " + longName + " = 1\n"),
       "TEST line 2: '" + std::string(32, 'A') + "\xE2\x80\xA6" + std::string(16, 'A') + "' is not a property name"},
      {"long identifier", form(" Color = " + longName + "\n"),
       "TEST line 2: the identifier '" + std::string(32, 'A') + "\xE2\x80\xA6" + std::string(16, 'A') + "' is too long"},
  };
  ExpectRefused(rows);
}

// The largest window the ranges allow together (client 4096 x 4096 designed
// with text half its font's height, at the least density) is still one a
// window system draws: its font is made smaller until it is, and the layout
// still follows the font.
TEST(FormLoader, TheLargestDescribedWindowIsDrawable) {
  for (const char* fontHeight : {"-128", "-16", "128"}) {
    // TextHeight is set to exactly half the font's height, the least that is accepted: 64 for 128
    // of either sign, and 8 for 16, which is also the bottom of TextHeight's own range. The
    // controls end at 3900 + 96 = 3996, near the far edges but 100 short of them.
    const std::string text = std::string("object T: TTestForm\n Font.Name = 'MS Sans Serif'\n Font.Height = ") + fontHeight +
                             "\n PixelsPerInch = 72\n TextHeight = " + std::to_string(std::abs(std::stoi(fontHeight)) / 2) +
                             "\n ClientWidth = 4096\n ClientHeight = 4096\n object Edit1: TEdit\n  Left = 3900\n  Width = 96\n end\n"
                             " object Button1: TButton\n  Top = 3900\n  Height = 96\n  OnClick = Button1Click\n end\nend\n";
    TTestForm form;
    LoadForm(form, "TEST", text);
    EXPECT_GT(form.width(), 0) << fontHeight;
    EXPECT_LE(form.width(), forms::kMaxWindowSide) << fontHeight;
    EXPECT_LE(form.height(), forms::kMaxWindowSide) << fontHeight;
    // Both sides are designed as 4096, so they stay equal only if one factor scales both
    // directions.
    EXPECT_EQ(form.width(), form.height()) << fontHeight;
    EXPECT_TRUE(form.rect().contains(form.Edit1->geometry())) << fontHeight;
    EXPECT_TRUE(form.rect().contains(form.Button1->geometry())) << fontHeight;
  }
}

// The smallest window keeps its designed font: a client area that scales to
// nothing is no reason to make the text smaller.
TEST(FormLoader, TheSmallestWindowKeepsItsFont) {
  TTestForm form;
  // With text 13 pixels high, a side of 1 scales to 13 / 72, about 0.18, which rounds to 0. A
  // smaller font could only make that smaller still, so shrinking must not be tried here.
  LoadForm(form, "TEST", "object T: TTestForm\n Font.Height = -11\n TextHeight = 72\n ClientWidth = 1\n ClientHeight = 1\n"
                         " object Edit1: TEdit\n end\n object Button1: TButton\n  OnClick = Button1Click\n end\nend\n");
  EXPECT_EQ(form.font().pixelSize(), 11);
}

// A thousand controls, the limit, still build.
TEST(FormLoader, BuildsAThousandControls) {
  std::string text = "object T: TTestForm\n";
  // 998 labels, Edit1 and Button1 make exactly 1000 controls. The labels are numbered because a
  // second object of the same name is refused.
  for (int i = 0; i < 998; ++i) text += " object L" + std::to_string(i) + ": TLabel\n end\n";
  text += " object Edit1: TEdit\n end\n object Button1: TButton\n  OnClick = Button1Click\n end\nend\n";
  TTestForm form;
  LoadForm(form, "TEST", text);
  EXPECT_EQ(form.findChildren<forms::TLabel*>().size(), 998);
}

TEST(FormLoader, SkipsAUtf8ByteOrderMark) {
  TTestForm form;
  LoadForm(form, "TEST", std::string("\xEF\xBB\xBF") + kGood);
  ASSERT_NE(form.Edit1, nullptr);
  EXPECT_EQ(form.windowTitle(), "It's a test");
}

// A string of exactly the limit, 4096 bytes of text (a doubled quote counting
// one), is taken; one byte more is refused.
TEST(FormLoader, StringsUpToTheLimitBuild) {
  const auto withCaption = [](const std::string& quoted) {
    return "object T: TTestForm\n Caption = '" + quoted +
           "'\n object Edit1: TEdit\n  Text = 'e'\n end\n object Button1: TButton\n  OnClick = Button1Click\n end\nend\n";
  };
  struct Row {
    std::string name, quoted, caption;
  };
  // Here quoted is the text as written in the description and caption the title expected from it.
  // 4095 letters and a doubled quote are 4097 bytes as written but 4096 as text, so they pass. The
  // Czech letter takes two bytes, so with 4094 more the string has 4095 characters: the limit
  // counts bytes.
  const Row rows[] = {
      {"4096 bytes", std::string(4096, 'x'), std::string(4096, 'x')},
      {"4096 bytes with a quote", std::string(4095, 'x') + "''", std::string(4095, 'x') + "'"},
      {"4096 bytes of Czech", std::string("\xC4\x9B") + std::string(4094, 'x'), "\xC4\x9B" + std::string(4094, 'x')},
  };
  for (const Row& r : rows) {
    TTestForm form;
    LoadForm(form, "TEST", withCaption(r.quoted));
    EXPECT_EQ(form.windowTitle().toStdString(), r.caption) << r.name;
  }
  // Each holds 4097 bytes of text. The doubled quote counts as one whether it stands at the end or
  // at the start of the string.
  const std::vector<StringRow> refused = {
      {"4097 bytes", withCaption(std::string(4097, 'x')), "TEST line 2: a string longer than 4096 bytes"},
      {"4097 bytes with a quote", withCaption(std::string(4096, 'x') + "''"), "TEST line 2: a string longer than 4096 bytes"},
      {"4097 bytes, the quote last", withCaption("''" + std::string(4096, 'x')),
       "TEST line 2: a string longer than 4096 bytes"},
  };
  ExpectRefused(refused);
}

TEST(FormLoader, DeepNestingIsRefusedNotOverflowed) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "object A" + std::to_string(i) + ": TLabel\n";
  TTestForm form;
  // Any FormError is accepted here, whatever its message; the exact words for deep nesting are
  // checked by the "nested too deep" row above.
  EXPECT_THROW(LoadForm(form, "TEST", text), FormError);
}

}  // namespace
