#pragma once
// The application object: the hidden application window that carries the
// title and icon on the taskbar, the forms it owns, the message loop, the
// error display and the end.
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/form_creation.h"
#include "platform/forms/win32/form.h"
#include "platform/runtime/text/exceptions.h"

struct HICON__;

namespace forms {

class TApplication {
 public:
  // Sets the floating-point environment, reads the title from the program
  // file's name, the icon "MAINICON" and the user's decimal separator, and
  // creates the application window (zero size, so never seen itself).
  TApplication();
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

  // Shows the main window as the starting process asked (maximised for show
  // command 3, minimised for 7, else normally) and dispatches messages until
  // Terminate(); then hides the windows and destroys the forms. Returns 0.
  int Run();
  // Posts the quit message: the loop ends once it reaches it.
  void Terminate();
  // Whether Terminate() has been called: no box is shown any more.
  bool Terminated() const { return terminated_; }

  // Runs one event handler; an error that leaves it is shown by the error display.
  template <class Handler>
  void Dispatch(Handler&& handler) {
    RunShowingErrors(std::forward<Handler>(handler), [this](const runtime::Exception& e) { ShowException(e); });
  }

  // The default error display: mouse capture released, the message with its
  // full stop, in the system's message box with the stop icon and one OK,
  // owned by the application window, under the title; the other windows are
  // disabled meanwhile and the window that was active is active again after.
  void ShowException(const runtime::Exception& e);

  const std::wstring& Title() const { return title_; }
  char DecimalSeparator() const { return decimalSeparator_; }
  TForm* MainForm() const { return mainForm_; }
  HWND__* Handle() const { return handle_; }
  HICON__* Icon() const { return icon_; }

 private:
  void Adopt(TForm* form);
  // Destroys the forms, last created first.
  void DestroyForms();
  // The user's settings changed: the locale and separator are read again.
  void ReadSettings();
  friend struct ApplicationWindow;

  std::wstring title_;
  HICON__* icon_ = nullptr;
  HICON__* smallIcon_ = nullptr;
  char decimalSeparator_ = '.';
  HWND__* handle_ = nullptr;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  bool terminated_ = false;
};

// The one application object, created first thing in main().
extern TApplication* Application;

}  // namespace forms
