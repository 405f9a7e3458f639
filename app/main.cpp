// The program's entry: create the application, its main window, and run.
#include "platform/forms/application.h"
#include "platform/forms/startup.h"
#include "ui/Unit1.h"

int main(int /*argc*/, char** argv) {
  // The program reads no arguments; a failure to start is one line on
  // standard error and exit code 1.
  return forms::StartProgram(argv[0], [] {
    forms::Application->Initialize();
    forms::Application->CreateForm(Form1);
    return forms::Application->Run();
  });
}
