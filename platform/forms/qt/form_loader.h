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
#include <string_view>

#include "platform/forms/form_error.h"

namespace forms {

class TForm;

// Parses and checks the whole description first (classes, properties, values,
// fields, handlers; every published field needs its object and every published
// handler an event bound to it), then creates the controls into `form`, sets their
// properties, binds the published fields and each OnClick. A description with
// any fault raises FormError and leaves the form untouched.
void LoadForm(TForm& form, std::string_view resource, std::string_view text);

}  // namespace forms
