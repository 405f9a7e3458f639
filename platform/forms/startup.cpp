#include "platform/forms/startup.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QtGlobal>
#include <unistd.h>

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

// While the toolkit connects to the display, its messages are held back: when
// it finds none it ends the process from its fatal message, and then the user
// gets our one line instead of its advice to reinstall. Messages of a start
// that succeeds are passed on unchanged.
std::string_view startingProgram;
QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>>* heldMessages = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    Report(startingProgram, UnopenedDisplays());
    std::fflush(stderr);
    _exit(kStartupFailed);  // the toolkit is half made: nothing of it may run again
  }
  if (heldMessages != nullptr) heldMessages->emplace_back(type, text);
  static_cast<void>(context);
}

// Holds the toolkit's messages for the lifetime of the object (see above).
class ConnectingToDisplay {
 public:
  explicit ConnectingToDisplay(std::string_view program) {
    startingProgram = program;
    heldMessages = &held_;
    previousHandler = qInstallMessageHandler(HoldWhileConnecting);
  }
  ~ConnectingToDisplay() {
    qInstallMessageHandler(previousHandler);
    heldMessages = nullptr;
    for (const auto& [type, text] : held_) qt_message_output(type, QMessageLogContext(), text);
  }
  ConnectingToDisplay(const ConnectingToDisplay&) = delete;
  ConnectingToDisplay& operator=(const ConnectingToDisplay&) = delete;

 private:
  std::vector<std::pair<QtMsgType, QString>> held_;
};

// Creates the application object: the toolkit connects to the display here.
std::unique_ptr<TApplication> ConnectApplication(std::string_view program, int& argc, char** argv) {
  const ConnectingToDisplay connecting(program);
  return std::make_unique<TApplication>(argc, argv);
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
    const std::unique_ptr<TApplication> application = ConnectApplication(program, toolkitArgc, toolkitArgv);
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
