#pragma once
// The Qt side of the application object: the toolkit's application, its
// icon, the loop, the error box, and the out-of-memory box from the loop.
#include <QApplication>
#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QTimer>

#include <chrono>
#include <memory>

#include "platform/forms/application.h"

namespace forms {

class ToolkitApplication : public QApplication, public Toolkit {
 public:
  // Reads the icon "MAINICON". `argc` must outlive the object.
  ToolkitApplication(int& argc, char** argv);
  ~ToolkitApplication() override;

  // The application object's, or nullptr.
  static ToolkitApplication* Instance() {
    return Application != nullptr ? static_cast<ToolkitApplication*>(Application->BackEnd()) : nullptr;
  }

  void MainFormAdopted(TForm& form) override;
  // A Linux program gets no show command from whoever starts it, so the main
  // window is always shown normally, at its designed place.
  void RunLoop(TForm* mainForm) override;
  void Quit() override;
  void LoopEnded() override {}
  // Shown over the main window; the window that was active before is active again afterwards.
  void ShowErrorBox(const runtime::Cp1250String& text) override;

  // An allocation failure the program survives, shown as "Out of memory."
  // at once; should not even the box fit now, it is shown as soon as the
  // loop runs again (the failed work's memory is free by then).
  void ShowOutOfMemory();
  // The same, always from the loop: for where no box may be shown (the
  // toolkit answering another program), and where not even that can wait.
  void ShowOutOfMemoryLater() noexcept;

  const QIcon& Icon() const { return icon_; }

 protected:
  // The system announcing changed regional settings: read the separator again.
  bool event(QEvent* e) override;
  // Running out of memory while the toolkit handles an event (a paste, a
  // drawing) is shown by the error display too, and the program goes on.
  bool notify(QObject* receiver, QEvent* e) override;

 private:
  void ShowOutOfMemoryAfter(std::chrono::milliseconds delay) noexcept;

  QIcon icon_;
  std::unique_ptr<QAbstractNativeEventFilter> destroyedOutside_;
  QTimer* outOfMemoryLater_ = nullptr;  // shows the box from the loop
  bool showingOutOfMemory_ = false;      // one such box at a time
};

// The application's title as the toolkit shows it.
QString TitleText();

}  // namespace forms
