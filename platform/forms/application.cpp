#include "platform/forms/application.h"

#include "platform/forms/box_text.h"
#include "platform/runtime/system/application_title.h"
#include "platform/runtime/system/decimal_separator.h"
#include "platform/runtime/arithmetic/fpu_environment.h"

namespace forms {

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) {
  // Every later result depends on it: set before the toolkit starts.
  runtime::SetFloatingPointEnvironment();
  title_ = runtime::ApplicationTitle();
  Application = this;  // the toolkit's windows may ask for it as they are made
  try {
    toolkit_ = StartToolkit(argc, argv);
  } catch (...) {
    Application = nullptr;
    throw;
  }
  ReadSettings();
}

TApplication::~TApplication() {
  DestroyForms();
  Application = nullptr;
}

void TApplication::ReadSettings() { decimalSeparator_ = runtime::UserDecimalSeparator(); }

void TApplication::DestroyForms() {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) delete *it;
  forms_.clear();
  mainForm_ = nullptr;
}

void TApplication::Adopt(TForm* form) {
  forms_.push_back(form);
  if (mainForm_ == nullptr) {
    mainForm_ = form;
    toolkit_->MainFormAdopted(*form);
  }
}

int TApplication::Run() {
  toolkit_->RunLoop(mainForm_);
  for (TForm* form : forms_) form->HideWindow();
  toolkit_->LoopEnded();
  DestroyForms();
  return 0;
}

void TApplication::Terminate() {
  terminated_ = true;
  toolkit_->Quit();
}

void TApplication::ShowException(const runtime::Exception& e) {
  if (terminated_ || toolkit_ == nullptr) return;  // the program is ending, or the toolkit not there yet
  toolkit_->ShowErrorBox(ErrorBoxText(e));
}

}  // namespace forms
