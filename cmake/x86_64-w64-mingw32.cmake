# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix-threads
# g++, whose C++ library has std::thread and std::mutex); programs and tests
# run under Wine.
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(SPHERE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
