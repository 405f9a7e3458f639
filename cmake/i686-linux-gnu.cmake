# Cross-building the core, sphere-eval and their suites for 32-bit x86 Linux
# with Debian's g++-i686-linux-gnu; programs and tests run under qemu-i386.
# The compiler's defaults are kept (i686, x87 arithmetic for float and double):
# the extended type is done in integer arithmetic and must give the x87's
# results whatever the target's double arithmetic is, which the replay against
# the x86-64 x87 build checks.
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SPHERE_CROSS_TRIPLET i686-linux-gnu)
set(SPHERE_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
