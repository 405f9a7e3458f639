#include "platform/forms/startup.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/forms/application.h"
#include "platform/forms/desktop.h"
#include "platform/runtime/charset.h"

namespace forms {
namespace {

constexpr int kStartupFailed = 1;

std::string_view BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int Report(std::string_view program, std::string_view message) {
  std::string line(program);
  line += ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  return kStartupFailed;
}

}  // namespace

int StartProgram(const char* programPath, const std::function<int()>& entry) {
  const std::string_view program = BaseName(programPath != nullptr ? programPath : "");
  // Without a display the toolkit would abort: say what is missing instead.
  if (const auto missing = MissingDisplay()) return Report(program, *missing);
  try {
    // The toolkit keeps a reference to the count: both outlive the application object.
    static int toolkitArgc = 1;
    static char* toolkitArgv[] = {const_cast<char*>(programPath), nullptr};
    TApplication application(toolkitArgc, toolkitArgv);
    return entry();
  } catch (const StartupError& e) {
    return Report(program, e.Message());
  } catch (const runtime::Exception& e) {  // the program's own errors are Windows-1250
    return Report(program, runtime::Cp1250ToUtf8(e.Message()));
  } catch (const std::bad_alloc&) {
    return Report(program, "out of memory");
  } catch (const std::exception& e) {
    return Report(program, e.what());
  } catch (...) {
    return Report(program, "start-up failed");
  }
}

}  // namespace forms
