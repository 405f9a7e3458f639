#include "platform/runtime/system/application_title.h"

#include <errno.h>

#include <filesystem>
#include <system_error>

#include "platform/runtime/text/charset.h"

namespace runtime {

Cp1250String ApplicationTitle() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // File names on this system are UTF-8; the title is the program's own character set.
  // Without /proc, the name the program was started by.
  return ApplicationTitleFromPath(Utf8ToCp1250(ec ? std::string(program_invocation_name) : exe.string()));
}

}  // namespace runtime
