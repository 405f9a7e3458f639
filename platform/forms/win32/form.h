#pragma once
// Forms: top-level windows built from a form description, owned by the
// application's hidden window.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/published.h"
#include "platform/forms/win32/controls.h"

struct HFONT__;

namespace forms {

class TForm : public TObject {
 public:
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // The class name, whose upper-case form names the description resource.
  virtual std::string ClassName() const = 0;
  virtual const PublishedTable& Published() const = 0;

  // Loads the embedded description "<CLASSNAME>" into this form.
  void LoadDescription();

  // Closes the form: the main form ends the application (and stays visible
  // until the loop has ended); any other form is hidden.
  void Close();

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
