#include "platform/forms/qt/desktop.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/text/terminal_text.h"

namespace forms {
namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A compositor listens on a socket in the runtime directory (or at an absolute path).
bool WaylandAnswers(std::string_view display) {
  std::string path(display);
  if (path.empty() || path[0] != '/') {
    if (Env("XDG_RUNTIME_DIR").empty()) return false;
    path = std::string(Env("XDG_RUNTIME_DIR")) + "/" + path;
  }
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

// The window systems QT_QPA_PLATFORM asks for: its ';'-separated platform
// names, each without its ':' options; unset or empty, the toolkit's default,
// X then Wayland. Ex: "xcb;wayland-egl" -> X and Wayland; "offscreen" -> neither.
struct WindowSystems {
  bool x = false, wayland = false;
};
WindowSystems RequestedWindowSystems() {
  std::string_view list = Env("QT_QPA_PLATFORM");
  if (list.empty()) return {true, true};
  WindowSystems systems;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    const std::string_view name = list.substr(0, std::min(list.find(':'), end));
    systems.x = systems.x || name == "xcb";
    systems.wayland = systems.wayland || name.substr(0, 7) == "wayland";
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return systems;
}

// A value from the environment quoted into our one line: escaped for the terminal.
std::string Quoted(std::string_view value) { return "\"" + runtime::TerminalText(value) + "\""; }

double userScale = 1;
constexpr long long kMaxForcedDpi = 16 * 96;

// A positive factor up to 16 written as C writes numbers (whatever the locale), else 1.
double Factor(std::string_view text) {
  double factor = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
  return error == std::errc() && end == text.data() + text.size() && factor > 0 && factor <= 16 ? factor : 1;
}

// The first factor of a QT_SCREEN_SCALE_FACTORS list ("2", "1.5;1", "DP-1=2;HDMI-1=1"),
// 1 where there is none that reads as a positive number.
double FirstScreenFactor(std::string_view list) {
  list = list.substr(0, list.find(';'));
  if (const auto eq = list.find('='); eq != std::string_view::npos) list = list.substr(eq + 1);
  return Factor(list);
}

}  // namespace

double UserScaleFactor() { return userScale; }

void PrepareDesktop() {
  // The user's own scale factors become one factor on the forms' density rule,
  // applied once by the forms; the toolkit never scales on top of it (its
  // scaling would also move the window off its designed place).
  userScale = Factor(Env("QT_SCALE_FACTOR")) * FirstScreenFactor(Env("QT_SCREEN_SCALE_FACTORS"));
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", /*overwrite=*/1);
  // The density the user forces, up to 16 times the standard 96 as the scale
  // factors are: beyond it nothing the toolkit lays out (a box's margins,
  // buttons and icon) fits any screen or the largest window a system draws.
  const std::string_view dpi = Env("QT_FONT_DPI");
  long long forced = 0;
  const auto [end, error] = std::from_chars(dpi.data(), dpi.data() + dpi.size(), forced);
  if (error == std::errc() && end == dpi.data() + dpi.size() && forced > kMaxForcedDpi)
    setenv("QT_FONT_DPI", std::to_string(kMaxForcedDpi).c_str(), /*overwrite=*/1);
  if (!Env("WAYLAND_DISPLAY").empty() && !Env("DISPLAY").empty()) setenv("QT_QPA_PLATFORM", "xcb;wayland", 0);
}

std::optional<std::string> MissingDisplay() {
  const auto [x, wayland] = RequestedWindowSystems();
  if (!x && !wayland) return std::nullopt;  // offscreen, a framebuffer, a remote protocol...

  const std::string_view xDisplay = Env("DISPLAY"), waylandDisplay = Env("WAYLAND_DISPLAY");
  if ((!x || xDisplay.empty()) && (!wayland || (waylandDisplay.empty() && Env("WAYLAND_SOCKET").empty()))) {
    if (x && wayland) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return x ? "no display: DISPLAY is not set" : "no display: WAYLAND_DISPLAY is not set";
  }
  // An X display is never probed here: a connection of our own, opened and closed
  // before the toolkit's, would let a server without other clients reset or exit.
  // Whether it answers shows when the toolkit connects (see UnopenedDisplays).
  if (wayland && !Env("WAYLAND_SOCKET").empty()) return std::nullopt;  // a socket handed over by the launcher
  if (wayland && !waylandDisplay.empty() && WaylandAnswers(waylandDisplay)) return std::nullopt;
  if (x && !xDisplay.empty()) return std::nullopt;
  return UnopenedDisplays();
}

std::string UnopenedDisplays() {
  const auto [x, wayland] = RequestedWindowSystems();
  const std::string_view xDisplay = Env("DISPLAY"), waylandDisplay = Env("WAYLAND_DISPLAY");
  std::string unopened;
  if (wayland && !waylandDisplay.empty()) unopened = "the Wayland display " + Quoted(waylandDisplay) + " (WAYLAND_DISPLAY)";
  if (x && !xDisplay.empty())
    unopened += (unopened.empty() ? "" : " nor ") + ("the X display " + Quoted(xDisplay) + " (DISPLAY)");
  return unopened.empty() ? "cannot open the display" : "cannot open " + unopened;
}

std::string ToolkitStartFailure() {
  const auto [x, wayland] = RequestedWindowSystems();
  if (x || wayland) return UnopenedDisplays();
  return "cannot start the window system " + Quoted(Env("QT_QPA_PLATFORM")) +
         " named by QT_QPA_PLATFORM: it is unknown or unavailable here";
}

void LoadToolkitTranslations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace forms
