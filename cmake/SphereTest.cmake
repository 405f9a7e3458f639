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
function(sphere_test_timeout test seconds)
  math(EXPR limit "${seconds} * ${SPHERE_TIMEOUT_FACTOR}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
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

function(sphere_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${SPHERE_TEST_TIMEOUT})
  endif()
  sphere_test_timeout(${name} ${ARG_TIMEOUT})
  if(ARG_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()
