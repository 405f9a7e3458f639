#include "platform/forms/startup.h"

#include <QLibraryInfo>
#include <QtGlobal>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/qt/address_room.h"
#include "platform/forms/qt/application.h"
#include "platform/forms/qt/desktop.h"
#include "platform/runtime/text/terminal_text.h"

namespace forms {
namespace {

std::string_view startingProgram;

// Ends the program with the line "<program>: <why>", written without
// allocating: it may be memory that ran out.
[[noreturn]] void EndForWant(std::string_view why) {
  for (const std::string_view part : {startingProgram, std::string_view(": "), why, std::string_view("\n")})
    std::fwrite(part.data(), 1, part.size(), stderr);
  std::fflush(stderr);
  _exit(kStartupFailed);  // the toolkit may be half made: nothing of it may run again
}

// A thread the toolkit cannot create leaves it waiting for ever for that
// thread (the session bus's connection, made for the first widget, does):
// the program ends instead. A thread fails to start for want of memory for
// its stack, or of processes.
bool ThreadFailed(const QString& text) { return text.startsWith(u"QThread::start: Thread creation error"); }
constexpr std::string_view kNoThread = "cannot start a thread: not enough memory (or too many processes)";

QtMessageHandler handlerBeforeWatch = nullptr;
void EndWhenNoThread(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (ThreadFailed(text)) EndForWant(kNoThread);
  handlerBeforeWatch(type, context, text);
}

// A std::bad_alloc that leaves a thread of the toolkit's or of ours ends the
// program with one line, not an abort.
std::terminate_handler terminateBefore = nullptr;
[[noreturn]] void EndOnLostAllocation() {
  try {
    if (const std::exception_ptr escaped = std::current_exception()) std::rethrow_exception(escaped);
  } catch (const std::bad_alloc&) {
    EndForWant("out of memory");
  } catch (...) {
  }
  terminateBefore();
  std::abort();
}

// Why the toolkit's window-system plugin could not be loaded, when it could
// not: the loader's own reason, as loading it again gives it.
std::optional<std::string> PluginUnloadable() {
  const QString path = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so";
  void* plugin = dlopen(path.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL);
  if (plugin != nullptr) {
    dlclose(plugin);
    return std::nullopt;
  }
  const char* error = dlerror();
  return std::string(error != nullptr ? error : "unknown reason");
}

// While the toolkit connects to the display, its messages are held back: when
// it finds none it ends the process from its fatal message, and then the user
// gets our one line instead of its advice to reinstall. Messages of a start
// that succeeds are passed on, escaped. The display is blamed only when the
// window system's plugin loaded: a plugin that cannot be mapped is memory
// short (ulimit -v), and the line says so.
QtMessageHandler previousHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>>* heldMessages = nullptr;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (ThreadFailed(text)) EndForWant(kNoThread);
  if (type == QtFatalMsg) {
    if (const auto why = PluginUnloadable()) {
      const bool memory = why->find("failed to map") != std::string::npos || why->find("memory") != std::string::npos;
      EndForWant((memory ? "not enough memory to load the window system's plugin: "
                         : "cannot load the window system's plugin: ") + *why);
    }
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
  ConnectingToDisplay() {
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

// The address space a start takes beyond what the program has at entry: the
// toolkit, its plugins, fonts and the first window. Measured about 31 MB on
// x86-64; the margin covers other libraries' versions. The libraries that a
// start loads do not all survive a failed allocation (some crash), so a
// process limited below this (ulimit -v) ends at once with one line instead.
constexpr std::size_t kStartHeadroom = std::size_t{48} << 20;

// Creates the application object: the toolkit connects to the display here.
std::unique_ptr<TApplication> ConnectApplication(std::string_view program, int& argc, char** argv) {
  startingProgram = program;
  if (!AddressRoom(kStartHeadroom)) EndForWant("not enough memory to start the window (the address space is limited)");
  // Watched for the program's whole life: the toolkit may start a thread late.
  handlerBeforeWatch = qInstallMessageHandler(EndWhenNoThread);
  terminateBefore = std::set_terminate(EndOnLostAllocation);
  const ConnectingToDisplay connecting;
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
