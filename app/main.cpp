// The program's entry: create the application, its main window, and run.
#include <cerrno>
#include <cstdio>

#include "platform/forms/application.h"
#include "platform/forms/desktop.h"
#include "ui/Unit1.h"

int main(int /*argc*/, char** argv) {
  // Without a display the toolkit would abort: say what is missing instead.
  if (const auto missing = forms::MissingDisplay()) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, missing->c_str());
    return 1;
  }
  // The program reads no arguments: the toolkit sees only the program's name,
  // so that no option of its own can change what the program does.
  static int toolkitArgc = 1;
  static char* toolkitArgv[] = {argv[0], nullptr};
  forms::TApplication application(toolkitArgc, toolkitArgv);

  forms::Application->Initialize();
  forms::Application->CreateForm(Form1);
  return forms::Application->Run();
}
