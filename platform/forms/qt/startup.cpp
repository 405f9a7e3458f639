#include "platform/forms/startup.h"

#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/qt/application.h"
#include "platform/forms/qt/desktop.h"
#include "platform/runtime/terminal_text.h"

namespace forms {
namespace {

// While the toolkit connects to the display, its messages are held back: when
// it finds none it ends the process from its fatal message, and then the user
// gets our one line instead of its advice to reinstall. Messages of a start
// that succeeds are passed on, escaped.
std::string_view startingProgram;
QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>>* heldMessages = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    ReportStartupFailure(startingProgram, ToolkitStartFailure());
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
    // They may quote the environment (a platform's name): escaped for the terminal, never cut.
    for (const auto& [type, text] : held_) {
      const std::string utf8 = text.toStdString();
      qt_message_output(type, QMessageLogContext(), QString::fromStdString(runtime::TerminalText(utf8, utf8.size())));
    }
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

std::optional<std::string> WhyNoWindows() { return MissingDisplay(); }

int RunWithApplication(const char* programPath, const std::function<int()>& entry) {
  // The toolkit sees the program's name only, and keeps a reference to the
  // count: both outlive the application object.
  static int toolkitArgc = 1;
  static char* toolkitArgv[] = {const_cast<char*>(programPath), nullptr};
  const std::unique_ptr<TApplication> application =
      ConnectApplication(BaseName(programPath != nullptr ? programPath : ""), toolkitArgc, toolkitArgv);
  return entry();
}

}  // namespace forms
