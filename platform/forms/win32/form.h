#pragma once
// Forms: top-level windows built from a form description, owned by the
// application's hidden window.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form_core.h"
#include "platform/forms/win32/controls.h"

struct HFONT__;

namespace forms {

class TForm : public FormCore {
 public:
  TForm();
  ~TForm() override;

  // Creates the form's window (hidden) and its controls.
  void Build(const detail::CheckedForm& checked) override;
  void HideWindow() override;

  HWND__* Handle() const { return handle_; }

  // For the back end: the form's window, its controls in tab order, and the
  // control that had the focus when the form was last deactivated.
  struct Native;
  Native& Internals() { return *native_; }

 private:
  HWND__* handle_ = nullptr;
  std::unique_ptr<Native> native_;
  friend struct FormBuilder;
};

}  // namespace forms
