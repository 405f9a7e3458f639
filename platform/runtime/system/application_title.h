#pragma once
// The application's title, made from the program file's name.
#include <string_view>
#ifdef _WIN32
#include <string>
#endif

#include "platform/runtime/text/cp1250_string.h"

namespace runtime {

// The separator of folders in the program file's path on this system.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The file name after the last `separator`, cut before its first '.', with
// every character after the first turned to lower case; Windows-1250 in and out.
// Ex: "/opt/SPHERE.EXE" -> "Sphere"; "/usr/bin/calc.old.exe" -> "calc"; "/bin/ŠKODA" -> "Škoda";
// "C:\\KOULE\\SPHERE.EXE" with '\\' -> "Sphere".
Cp1250String ApplicationTitleFromPath(std::string_view path, char separator = kPathSeparator);

// The title of this process, from the full path of its executable: on Linux
// /proc/self/exe; on Windows the module's file name (at most 256 characters)
// put through PathFromOem.
Cp1250String ApplicationTitle();

#ifdef _WIN32
// The program file's path converted from the OEM to the ANSI character set,
// as the title is made: the path in the ANSI code page (what a narrow file
// name call gives), those bytes read as OEM characters, the result in
// Windows-1250 ('?' where it has no form). On a Czech system (ANSI 1250, OEM
// 852) "Škoda" becomes "Őkoda"; ASCII paths are unchanged.
Cp1250String PathFromOem(std::wstring_view path);
#endif

}  // namespace runtime
