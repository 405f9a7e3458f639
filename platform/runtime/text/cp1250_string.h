#pragma once
// The program's texts: single-byte strings in the Windows-1250 character set.
#include <string>

namespace runtime {

using Cp1250String = std::string;

}  // namespace runtime
