# sphere_add_test(NAME SOURCES src... LIBS lib... [ENV var=value...] [ARGS arg...] [OWN_MAIN])
# One executable and one named CTest per suite, built with strict warnings.
if(CMAKE_CROSSCOMPILING)
  # No GoogleTest libraries for the target: build them from the sources libgtest-dev ships.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)  # defines GTest::gtest{,_main}
else()
  find_package(GTest REQUIRED)
endif()

function(sphere_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_options(${name} PRIVATE -Werror -Wshadow -Wconversion -Wsign-conversion)
  add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
  if(ARG_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
endfunction()
