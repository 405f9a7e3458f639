#pragma once
// Starting the program: the application object first, then the program's own
// entry code; a failure on the way is reported in one line, never an abort.
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/exceptions.h"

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

// Given by the back end:
// Why no window can be shown, or nothing. Ex: "no display: neither DISPLAY nor WAYLAND_DISPLAY is set".
std::optional<std::string> WhyNoWindows();
// Creates the application object and runs `entry` while it exists.
int RunWithApplication(const char* programPath, const std::function<int()>& entry);

}  // namespace forms
