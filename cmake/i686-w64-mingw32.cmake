# Cross-building for 32-bit Windows, as the original ran, with Debian's
# mingw-w64 (the posix-threads g++); programs and tests run under Wine's
# 32-bit loader (wine32:i386).
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
set(SPHERE_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
