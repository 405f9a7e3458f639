#include "platform/forms/startup.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "platform/forms/form_error.h"
#include "platform/runtime/system/application_title.h"
#include "platform/runtime/text/charset.h"

namespace forms {

// The program's file name: after the last '/' or the system's own separator.
std::string_view BaseName(std::string_view path) {
  constexpr char kSeparators[] = {'/', runtime::kPathSeparator};
  const auto slash = path.find_last_of(std::string_view(kSeparators, sizeof kSeparators));
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

int ReportStartupFailure(std::string_view program, std::string_view message) {
  std::string line(program);
  line += ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  return kStartupFailed;
}

int StartProgram(const char* programPath, const std::function<int()>& entry) {
  const std::string_view program = BaseName(programPath != nullptr ? programPath : "");
  try {
    // Without a display a toolkit may abort: say what is missing instead.
    if (const auto missing = WhyNoWindows()) return ReportStartupFailure(program, *missing);
    return RunWithApplication(programPath, entry);
  } catch (const StartupError& e) {
    return ReportStartupFailure(program, e.Message());
  } catch (const FormError& e) {  // UTF-8 too
    return ReportStartupFailure(program, e.Message());
  } catch (const runtime::Exception& e) {  // the program's own errors are Windows-1250
    return ReportStartupFailure(program, runtime::Cp1250ToUtf8(e.Message()));
  } catch (const std::bad_alloc&) {
    return ReportStartupFailure(program, "out of memory");
  } catch (const std::exception& e) {
    return ReportStartupFailure(program, e.what());
  } catch (...) {
    return ReportStartupFailure(program, "start-up failed");
  }
}

}  // namespace forms
