#pragma once
// What a command-line tool asks of the operating system before it starts:
// its arguments in UTF-8 and standard streams that pass bytes unchanged.
#include <string>
#include <vector>

namespace tools {

// The arguments after the program's name, in UTF-8 (on Windows from the wide
// command line, so that characters outside the ANSI code page survive).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard input and output as bytes: on Windows no CR is added before LF
// and Ctrl+Z does not end the input.
void UseBinaryStandardStreams();

}  // namespace tools
