# sphere_add_test(NAME SOURCES src... LIBS lib... [ENV var=value...] [ARGS arg...] [TIMEOUT seconds] [OWN_MAIN])
# One executable and one named CTest per suite. A suite that runs longer than
# its TIMEOUT (default SPHERE_TEST_TIMEOUT) fails: a hang never waits forever.
# Every other test gets its limit through sphere_test_timeout; the test
# tests_have_timeouts fails when one has none.
set(SPHERE_TEST_TIMEOUT 60 CACHE STRING "Seconds a test suite may run unless it names its own limit")

# The limits are for a native optimised build on a busy two-core machine: the
# sanitizers run about three times slower, an emulator about ten.
set(SPHERE_TIMEOUT_FACTOR 1)
if(SPHERE_SANITIZE)
  set(SPHERE_TIMEOUT_FACTOR 3)
endif()
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(SPHERE_TIMEOUT_FACTOR 10)
endif()

# sphere_test_timeout(TEST seconds): TEST fails once it has run that long (times the factor).
# A test that cannot run here exits 77 after saying why: CTest counts it as
# skipped (./dev test lists it with its reason), never as passed.
function(sphere_test_timeout test seconds)
  math(EXPR limit "${seconds} * ${SPHERE_TIMEOUT_FACTOR}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${limit} SKIP_RETURN_CODE 77)
endfunction()
if(CMAKE_CROSSCOMPILING)
  # No GoogleTest libraries for the target: build them from the sources libgtest-dev ships.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)  # defines GTest::gtest{,_main}
  # Not our code: our warning set is not its to pass.
  foreach(lib gtest gtest_main)
    target_compile_options(${lib} PRIVATE -w)
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()

# Precompiled headers for the suites: GoogleTest for those of the core, and
# GoogleTest with the Qt headers the window's suites share for those linking
# Qt Test. Each set is compiled once per build, in a target of its own whose
# flags are the suites' (sphere_test_pch_core, sphere_test_pch_gui), and the
# suites reuse it; a suite with other libraries parses its headers itself.
# With clang only: through a precompiled header GCC 12 reports its known false
# positives inside std::string's inlined copies (-Wstringop-overflow,
# -Warray-bounds) as if they were in the suite, which fails the build.
option(SPHERE_TEST_PCH "Precompile the headers the test suites share (clang)" ON)
function(sphere_test_pch target libs)
  if(NOT SPHERE_TEST_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if("Qt6::Test" IN_LIST libs)
    set(kind gui)
    set(host_libs sphere::forms Qt6::Test Qt6::Widgets)
    set(headers <gtest/gtest.h> <QApplication> <QLabel> <QTest> <QTimer> <QWidget>)
  else()
    list(REMOVE_ITEM libs sphere::runtime sphere::calc)
    if(libs)
      return()
    endif()
    set(kind core)
    set(host_libs sphere::calc)
    set(headers <gtest/gtest.h> <cstdint> <string> <vector>)
  endif()
  if(NOT TARGET sphere_test_pch_${kind})
    add_library(sphere_test_pch_${kind} STATIC ${PROJECT_SOURCE_DIR}/tests/pch_host.cpp)
    target_link_libraries(sphere_test_pch_${kind} PRIVATE ${host_libs} GTest::gtest)
    target_precompile_headers(sphere_test_pch_${kind} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM sphere_test_pch_${kind})
endfunction()

function(sphere_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  sphere_test_pch(${name} "${ARG_LIBS}")
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${SPHERE_TEST_TIMEOUT})
  endif()
  sphere_test_timeout(${name} ${ARG_TIMEOUT})
  if(ARG_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()
