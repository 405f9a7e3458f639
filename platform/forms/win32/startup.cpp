#include "platform/forms/startup.h"

#include "platform/forms/win32/application.h"

namespace forms {

// A Windows desktop is always there.
std::optional<std::string> WhyNoWindows() { return std::nullopt; }

int RunWithApplication(const char* programPath, const std::function<int()>& entry) {
  // The system reads the program's own arguments; these are never looked at.
  int argc = 1;
  char* argv[] = {const_cast<char*>(programPath), nullptr};
  TApplication application(argc, argv);
  return entry();
}

}  // namespace forms
