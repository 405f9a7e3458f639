#pragma once
// The standard controls a form description can create, as native child
// windows: STATIC, EDIT (sunken edge) and BUTTON.
#include <string>

#include "platform/forms/object.h"
#include "platform/runtime/text/cp1250_string.h"

struct HWND__;  // the system's window handle type, without <windows.h> in every unit

namespace forms {

// A native control on a form; the form's window destroys it.
class TControl : public TObject {
 public:
  HWND__* Handle() const { return handle_; }
  void SetHandle(HWND__* handle) { handle_ = handle; }

 private:
  HWND__* handle_ = nullptr;
};

// A static text that sizes itself to its caption.
class TLabel : public TControl {};

// A one-line entry field without a length limit. Whenever it gets the focus
// other than by a mouse click, its whole text is selected.
class TEdit : public TControl {
 public:
  // The whole current text in the program's character set.
  runtime::Cp1250String Text() const;
};

// A push button; Enter or Space presses it while it has the focus.
class TButton : public TControl {};

}  // namespace forms
