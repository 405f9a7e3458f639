# cmake -DNAME=name -DIN=file -DOUT=source.cpp -P embed.cmake
# Writes a C++ source that registers the bytes of IN under NAME.
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " bytes "${bytes}")
get_filename_component(file ${IN} NAME)
file(WRITE ${OUT} "// Generated from ${file}: its bytes, registered as \"${NAME}\".
#include <string_view>

#include \"platform/forms/embedded.h\"

namespace {
const unsigned char kBytes[] = {
  ${bytes}0};  // the 0 only keeps an empty file's array from being empty
const forms::EmbeddedData kRegistered(\"${NAME}\", std::string_view(reinterpret_cast<const char*>(kBytes), sizeof kBytes - 1));
}  // namespace
")
