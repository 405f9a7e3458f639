#pragma once
// Starting the program: the application object first, then the program's own
// entry code; a failure on the way is reported in one line, never an abort.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/text/exceptions.h"

namespace forms {

// A failure that keeps the program from starting. Its message is UTF-8 and
// names what failed. Ex: "TFORM1 line 3: TForm1 has no property Foo".
class StartupError : public runtime::Exception {
 public:
  using Exception::Exception;
};

// Creates the application object (the toolkit sees the program's name only,
// never its arguments) and runs `entry`, whose result is the exit code.
// Anything that escapes is written to standard error as one line
// "<program>: <message>", and the exit code is then 1.
int StartProgram(const char* programPath, const std::function<int()>& entry);

// The exit code of a program that could not start.
inline constexpr int kStartupFailed = 1;
// The program's file name in its path. Ex: "/usr/bin/koule" -> "koule".
std::string_view BaseName(std::string_view path);
// Writes "<program>: <message>" as one line to standard error; returns kStartupFailed.
int ReportStartupFailure(std::string_view program, std::string_view message);

// Given by the back end:
// Why no window can be shown, or nothing. Ex: "no display: neither DISPLAY nor WAYLAND_DISPLAY is set".
std::optional<std::string> WhyNoWindows();
// Creates the application object and runs `entry` while it exists.
int RunWithApplication(const char* programPath, const std::function<int()>& entry);

}  // namespace forms
