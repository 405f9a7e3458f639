# Cross-building the core, sphere-eval and their suites for 32-bit x86 Linux
# with Debian's g++-i686-linux-gnu; programs and tests run under qemu-i386.
# The compiler's defaults are kept (i686, x87 arithmetic for float and double):
# the extended type is done in integer arithmetic and must give the x87's
# results whatever the target's double arithmetic is, which the replay against
# the x86-64 x87 build checks.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(SPHERE_I686_SYSROOT /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${SPHERE_I686_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -L ${SPHERE_I686_SYSROOT})
# No toolkit for the target: the window is not cross-built.
set(SPHERE_BUILD_GUI OFF CACHE BOOL "" FORCE)
set(SPHERE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
