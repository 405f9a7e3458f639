// The program's entry: create the application, its main window, and run.
#include "platform/forms/application.h"
#include "ui/Unit1.h"

int main(int /*argc*/, char** argv) {
  // The program reads no arguments: the toolkit sees only the program's name,
  // so that no option of its own can change what the program does.
  static int toolkitArgc = 1;
  static char* toolkitArgv[] = {argv[0], nullptr};
  forms::TApplication application(toolkitArgc, toolkitArgv);
  application.setDesktopFileName(QStringLiteral(KOULE_DESKTOP_ID));  // matches the launcher entry

  forms::Application->Initialize();
  forms::Application->CreateForm(Form1);
  return forms::Application->Run();
}
