#pragma once
// What every back end's form is and does the same way: it names its class
// and publishes fields and handlers; it loads its description (read, checked,
// then built by the back end); it closes. And the rules the back ends build a
// form by: control kinds, tab order, binding, the click, the font.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/back_end.h"
#include "platform/forms/form_check.h"
#include "platform/forms/keyboard_rules.h"
#include "platform/forms/object.h"
#include "platform/forms/published.h"

namespace forms {

class FormCore : public TObject {
 public:
  // The class name, whose upper-case form names the description resource.
  virtual std::string ClassName() const = 0;
  virtual const PublishedTable& Published() const = 0;

  // Loads the embedded description "<CLASSNAME>" into this form.
  void LoadDescription();

  // Closes the form: the main form ends the application (and stays visible
  // until the loop has ended); any other form is hidden.
  void Close();

  // Given by each back end's TForm:
  // Creates the window's controls and lays it out from a checked description.
  virtual void Build(const detail::CheckedForm& checked) = 0;
  // Hides the form's window.
  virtual void HideWindow() = 0;
};

// A description is text, one item a line, indented freely:
//   object Form1: TForm1          an object: its name and class
//     Left = 188                  an integer property
//     Caption = 'It''s here'      a string ('' is a quote)
//     BorderStyle = bsNone        an identifier
//     Font.Style = []             a set of identifiers
//     object Button1: TButton     a control, created in this order
//       OnClick = Button1Click    an event bound to a published handler
//     end
//   end
// A UTF-8 byte-order mark is skipped; a property set twice in one object is a fault.
// Sizes are limited (the description, its controls, nesting, strings, names;
// see form_description.h) and each property has its own range and form.
//
// Parses and checks the whole description first (classes, properties, values,
// fields, handlers; every published field needs its object and every published
// handler an event bound to it), then builds it into `form`. A description with
// any fault raises FormError and leaves the form untouched.
void LoadForm(FormCore& form, std::string_view resource, std::string_view text);

// ---- For the back ends' Build().

// A checked control's kind. Ex: "TEdit" -> ControlKind::Edit.
ControlKind KindOf(const detail::ControlSettings& control);

// The text a control shows: an entry field's Text, else its Caption.
const std::string& ShownText(const detail::ControlSettings& control);

// The controls that take the focus (all but labels), as indexes into
// `controls`, by TabOrder, then creation order; the chain wraps around.
std::vector<std::size_t> TabOrder(const std::vector<detail::ControlSettings>& controls);

// Sets the published field bound to `control` (made for `settings`), if any;
// returns the handler its OnClick calls, or nullptr.
const PublishedMethod* Bind(FormCore& form, const detail::ControlSettings& settings, TObject& control);

// A click on `sender`: `handler` runs under the application's error display
// (directly where there is no application object).
void Click(FormCore& form, const PublishedMethod& handler, TObject& sender);

// The designed font's height when a description names none: the 8-point
// font, -11 pixels at 96 dpi, which the default TextHeight (13) goes with.
inline constexpr int kDefaultFontHeight = -11;
inline constexpr int kDefaultFontDpi = 96;

// The form's font height at `dpi` (negative: character height), from
// Font.Height at PixelsPerInch, else the default above. Ex: no Font.Height at 144 -> -17.
int FontHeightFor(const detail::FormSettings& settings, int dpi);
// Font.Height, or the default.
int DesignedFontHeight(const detail::FormSettings& settings);

struct FontStyle {
  bool bold = false, italic = false, underline = false, strikeOut = false;
};
// Font.Style's members. Ex: [fsBold, fsItalic] -> bold and italic.
FontStyle StyleOf(const detail::FormSettings& settings);

}  // namespace forms
