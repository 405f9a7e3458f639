#include "platform/forms/startup.h"

#include "platform/forms/qt/application.h"
#include "platform/forms/qt/desktop.h"

namespace forms {

std::optional<std::string> WhyNoWindows() { return MissingDisplay(); }

int RunWithApplication(const char* programPath, const std::function<int()>& entry) {
  // The toolkit sees the program's name only, and keeps a reference to the
  // count: both outlive the application object.
  static int toolkitArgc = 1;
  static char* toolkitArgv[] = {const_cast<char*>(programPath), nullptr};
  TApplication application(toolkitArgc, toolkitArgv);
  return entry();
}

}  // namespace forms
