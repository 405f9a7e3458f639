#pragma once
// Reading form descriptions and building forms from them.
//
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
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/startup.h"

namespace forms {

class TForm;

// A description that cannot be loaded; the message names the resource, the
// line where there is one, and the object, property or name at fault.
class FormError : public StartupError {
 public:
  using StartupError::StartupError;
};

struct DescriptionValue {
  enum class Kind { Integer, String, Identifier, Set };
  Kind kind = Kind::Integer;
  long long integer = 0;
  std::string text;  // a string's text (UTF-8) or an identifier
  std::vector<std::string> items;
};

struct DescriptionProperty {
  std::string name;
  DescriptionValue value;
  int line = 0;
};

struct DescriptionObject {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<DescriptionProperty> properties;
  std::vector<DescriptionObject> children;
};

// Parses a whole description; `resource` names it in error messages.
DescriptionObject ParseDescription(std::string_view resource, std::string_view text);

// Parses and checks the whole description first (classes, properties, values,
// fields, handlers; every published field needs its object and every published
// handler an event bound to it), then creates the controls into `form`, sets their
// properties, binds the published fields and each OnClick. A description with
// any fault raises FormError and leaves the form untouched.
void LoadForm(TForm& form, std::string_view resource, std::string_view text);

}  // namespace forms
