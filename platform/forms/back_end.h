#pragma once
// The one back end the build compiles (CMake defines exactly one of
// FORMS_QT and FORMS_WIN32), and what it gives the toolkit-neutral core.
#include <memory>

#include "platform/runtime/text/cp1250_string.h"

#if defined(FORMS_QT) + defined(FORMS_WIN32) != 1
#error "the build must define exactly one forms back end: FORMS_QT or FORMS_WIN32"
#endif

namespace forms {

class TForm;

// The application object's side on the toolkit: its message loop and its own
// windows. Each back end implements every function; the forms' own side is
// FormCore's (form_core.h).
class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // The first form created, which stands for the program on the desktop.
  virtual void MainFormAdopted(TForm& form) = 0;
  // Shows the main form (if any) and dispatches events until Quit().
  virtual void RunLoop(TForm* mainForm) = 0;
  // Ends RunLoop() once control gets back to it.
  virtual void Quit() = 0;
  // After the loop, the forms hidden: what is left of the program on the screen goes.
  virtual void LoopEnded() = 0;
  // The error display's box: `text` (Windows-1250, as shown) with the stop
  // icon and one OK under the title, the mouse capture released first.
  virtual void ShowErrorBox(const runtime::Cp1250String& text) = 0;
};

// Connects to the window system; `argc` must outlive the result. Called by
// the application object, once, with the floating-point environment set.
std::unique_ptr<Toolkit> StartToolkit(int& argc, char** argv);

}  // namespace forms
