# What the two Windows toolchain files share; they set SPHERE_MINGW_TRIPLET
# and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${SPHERE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SPHERE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SPHERE_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SPHERE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# One .exe with nothing beside it: the C and C++ run-times and winpthreads
# linked in, so that neither Wine nor a user's Windows has to find their DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# ctest and the tests that start programs run the .exe files under Wine
# (the wine script picks the 32- or 64-bit loader by the file).
set(SPHERE_WINE wine CACHE STRING "The command that runs a Windows program here")
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPHERE_WINE})
# No benchmark library for the target.
set(SPHERE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
