// Form descriptions: the good one builds and binds, every broken one is
// refused with the line named and nothing built.
#include "platform/forms/qt/form_loader.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace {

using forms::FormError;
using forms::LoadForm;

class TTestForm : public forms::TForm {
 public:
  forms::TEdit* Edit1 = nullptr;
  forms::TButton* Button1 = nullptr;
  int clicks = 0;
  void Button1Click(forms::TObject*) { ++clicks; }

  std::string ClassName() const override { return "TTestForm"; }
  const forms::PublishedTable& Published() const override {
    static const forms::PublishedTable table = {
        {forms::Field(&TTestForm::Edit1, "Edit1", "TEdit"), forms::Field(&TTestForm::Button1, "Button1", "TButton")},
        {forms::Method(&TTestForm::Button1Click, "Button1Click")},
    };
    return table;
  }
};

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

TEST(FormLoader, BuildsAndBindsAGoodDescription) {
  TTestForm form;
  LoadForm(form, "TEST", kGood);
  ASSERT_NE(form.Edit1, nullptr);
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Edit1->text(), "ahoj");
  EXPECT_EQ(form.windowTitle(), "It's a test");
  EXPECT_TRUE(form.font().bold());
  EXPECT_EQ(form.Edit1->geometry().topLeft(), QPoint(4, 5));
  EXPECT_NE(form.findChild<forms::TLabel*>("Spare"), nullptr);
  QWidget* next = form.Button1->nextInFocusChain();
  while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
  EXPECT_EQ(next, form.Edit1);  // TabOrder, not creation order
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
       "TEST line 3: Width must be at least 0"},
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
  for (const Row& r : rows) {
    TTestForm form;
    const QString titleBefore = form.windowTitle();
    try {
      LoadForm(form, "TEST", r.text);
      ADD_FAILURE() << r.name << ": loaded";
    } catch (const FormError& e) {
      EXPECT_EQ(e.Message(), r.message) << r.name;
    }
    // Nothing half-built: no controls, no fields, no properties applied.
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty()) << r.name;
    EXPECT_EQ(form.Edit1, nullptr) << r.name;
    EXPECT_EQ(form.windowTitle(), titleBefore) << r.name;
  }
}

TEST(FormLoader, SkipsAUtf8ByteOrderMark) {
  TTestForm form;
  LoadForm(form, "TEST", std::string("\xEF\xBB\xBF") + kGood);
  ASSERT_NE(form.Edit1, nullptr);
  EXPECT_EQ(form.windowTitle(), "It's a test");
}

TEST(FormLoader, DeepNestingIsRefusedNotOverflowed) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "object A" + std::to_string(i) + ": TLabel\n";
  TTestForm form;
  EXPECT_THROW(LoadForm(form, "TEST", text), FormError);
}

}  // namespace
