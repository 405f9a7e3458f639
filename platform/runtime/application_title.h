#pragma once
// The application's title, made from the program file's name.
#include <string_view>

#include "cp1250_string.h"

namespace runtime {

// The file name after the last '/', cut before its first '.', with every
// character after the first turned to lower case; Windows-1250 in and out.
// Ex: "/opt/SPHERE.EXE" -> "Sphere"; "/usr/bin/calc.old.exe" -> "calc"; "/bin/ŠKODA" -> "Škoda".
Cp1250String ApplicationTitleFromPath(std::string_view path);

// The title of this process, from the full path of its executable (/proc/self/exe).
Cp1250String ApplicationTitle();

}  // namespace runtime
