# Cross-building the core, sphere-eval and their suites for 64-bit ARM with
# Debian's g++-aarch64-linux-gnu; programs and tests run under qemu-aarch64.
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SPHERE_CROSS_TRIPLET aarch64-linux-gnu)
set(SPHERE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
