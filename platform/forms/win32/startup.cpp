#include "platform/forms/startup.h"

#include "platform/forms/win32/application.h"

namespace forms {

// A Windows desktop is always there.
std::optional<std::string> WhyNoWindows() { return std::nullopt; }

int RunWithApplication(const char* /*programPath*/, const std::function<int()>& entry) {
  TApplication application;
  return entry();
}

}  // namespace forms
