#include "process_io.h"

namespace tools {

// File names and arguments are UTF-8 here already.
std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv + 1, argv + argc}; }

// The streams carry bytes unchanged on this system.
void UseBinaryStandardStreams() {}

}  // namespace tools
