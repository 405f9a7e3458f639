#pragma once
// The application object: start-up, the forms it owns, the message loop, the
// error display and the end. The same on every back end; the toolkit's side
// is the back end's Toolkit.
#include <memory>
#include <utility>
#include <vector>

#include "platform/forms/back_end.h"
#include "platform/forms/form.h"
#include "platform/forms/form_creation.h"
#include "platform/runtime/text/exceptions.h"

namespace forms {

class TApplication {
 public:
  // Sets the floating-point environment, reads the title from the program
  // file's name, connects to the window system and reads the user's decimal
  // separator. `argc` must outlive the object.
  TApplication(int& argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize() {}

  // Creates a form of class T into `reference`: the variable is set before the
  // constructor runs (so the form's own code may already use it) and cleared
  // again if construction or loading its description fails. The first form
  // created becomes the main window.
  template <class T>
  void CreateForm(T*& reference) {
    CreateFormInto(reference, [this](TForm* form) { Adopt(form); });
  }

  // Shows the main window and dispatches events until Terminate(); then hides
  // the windows and destroys the forms. Returns the exit code, 0.
  int Run();
  // Ends the message loop once control gets back to it.
  void Terminate();
  // Whether Terminate() has been called: no box is shown any more.
  bool Terminated() const { return terminated_; }

  // Runs one event handler; an error that leaves it is shown by the error display.
  template <class Handler>
  void Dispatch(Handler&& handler) {
    RunShowingErrors(std::forward<Handler>(handler), [this](const runtime::Exception& e) { ShowException(e); });
  }

  // The default error display: the message with its full stop, every
  // character visible (ErrorBoxText), in the toolkit's box; nothing once the
  // program is ending.
  void ShowException(const runtime::Exception& e);

  // The user's settings changed: the decimal separator is read again.
  void ReadSettings();

  // For the back end: its own side of the object, nullptr while it starts.
  Toolkit* BackEnd() const { return toolkit_.get(); }

  const runtime::Cp1250String& Title() const { return title_; }
  char DecimalSeparator() const { return decimalSeparator_; }
  TForm* MainForm() const { return mainForm_; }

 private:
  void Adopt(TForm* form);
  // Destroys the forms, last created first.
  void DestroyForms();

  runtime::Cp1250String title_;
  char decimalSeparator_ = '.';
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  bool terminated_ = false;
  std::unique_ptr<Toolkit> toolkit_;  // last: it goes first
};

// The one application object, created first thing in main().
extern TApplication* Application;

}  // namespace forms
