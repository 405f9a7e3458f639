#pragma once
// The application object: start-up, the forms it owns, the message loop, the
// error display and the end.
#include <QApplication>
#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QString>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/forms/form_creation.h"
#include "platform/forms/qt/form.h"
#include "platform/runtime/text/exceptions.h"

namespace forms {

class TApplication : public QApplication {
 public:
  // Reads the title from the program file's name, the icon "MAINICON" and the
  // user's decimal separator. `argc` must outlive the object.
  TApplication(int& argc, char** argv);
  ~TApplication() override;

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

  // The default error display: mouse capture released, the message with its
  // full stop, the stop icon and one OK, under the title; the window that was
  // active before is active again afterwards.
  void ShowException(const runtime::Exception& e);
  // An allocation failure the program survives, shown as "Out of memory."
  // at once; should not even the box fit now, it is shown as soon as the
  // loop runs again (the failed work's memory is free by then).
  void ShowOutOfMemory();
  // The same, always from the loop: for where no box may be shown (the
  // toolkit answering another program), and where not even that can wait.
  void ShowOutOfMemoryLater() noexcept;

  const QString& Title() const { return title_; }
  const QIcon& Icon() const { return icon_; }
  char DecimalSeparator() const { return decimalSeparator_; }
  TForm* MainForm() const { return mainForm_; }

 protected:
  // The system announcing changed regional settings: read the separator again.
  bool event(QEvent* e) override;
  // Running out of memory while the toolkit handles an event (a paste, a
  // drawing) is shown by the error display too, and the program goes on.
  bool notify(QObject* receiver, QEvent* e) override;

 private:
  void Adopt(TForm* form);
  void ShowOutOfMemoryAfter(std::chrono::milliseconds delay) noexcept;
  // Destroys the forms, last created first.
  void DestroyForms();

  QString title_;
  QIcon icon_;
  char decimalSeparator_;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  bool terminated_ = false;
  std::unique_ptr<QAbstractNativeEventFilter> destroyedOutside_;
  QTimer* outOfMemoryLater_ = nullptr;  // shows the box from the loop
  bool showingOutOfMemory_ = false;      // one such box at a time
};

// The one application object, created first thing in main().
extern TApplication* Application;

}  // namespace forms
