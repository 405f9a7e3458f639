# Building data into a program through the forms layer, the same call for
# every back end:
#   forms_add_description(target file.form TForm1)   the form description of class TForm1
#   forms_add_icon(target picture.xpm)        the application icon "MAINICON"
#   forms_add_program_resources(target)       what the system reads from a program file
# This file's folder, wherever the functions are called from.
set(FORMS_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

# forms_embed(target NAME file): a generated source registers the file's bytes
# under NAME (see embedded.h).
function(forms_embed target name file)
  get_filename_component(file ${file} ABSOLUTE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded_${name}.cpp)
  add_custom_command(OUTPUT ${source}
                     COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DIN=${file} -DOUT=${source} -P ${FORMS_DIR}/embed.cmake
                     DEPENDS ${file} ${FORMS_DIR}/embed.cmake VERBATIM)
  forms_link_objects(${target} ${target}_embedded_${name} ${source})
endfunction()

# Compiles `sources` into the programs that use `target`: nothing refers to
# them by name, so from inside a static library the linker would leave them out.
function(forms_link_objects target objects)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${ARGN})
  else()
    add_library(${objects} OBJECT ${ARGN})
    target_link_libraries(${objects} PRIVATE sphere::forms)
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${objects}>)
  endif()
endfunction()

# The description of the form class `class`, registered under the class's
# name in upper case (TForm1 -> TFORM1), where the form looks for it. The file
# is embedded as it is, whatever it holds (empty, binary, another class): the
# form's loader judges it when the program starts, and says what is wrong.
function(forms_add_description target file class)
  if(NOT class MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "forms_add_description: '${class}' is not a class name")
  endif()
  string(TOUPPER ${class} name)
  forms_embed(${target} ${name} ${file})
endfunction()

if(WIN32)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(FORMS_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "")  # the imported target is seen here only
  # On Windows the icon is a resource of the program file, drawn by
  # tools/make_icon.py as an .ico of several sizes (the same drawing as the XPM).
  function(forms_add_icon target picture)
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/mainicon.ico)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.rc)
    add_custom_command(OUTPUT ${ico}
                       COMMAND ${FORMS_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make_icon.py --ico ${ico}
                       DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_icon.py VERBATIM)
    file(WRITE ${rc} "MAINICON ICON \"${ico}\"\n")
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
    forms_link_objects(${target} ${target}_icon ${rc})
  endfunction()

  # The version (from the project's), the manifest declaring the program aware
  # of the system's density (so that it is not stretched as a bitmap), and a
  # window program (-mwindows: no console).
  function(forms_add_program_resources target)
    set(FORMS_PROGRAM ${target})
    foreach(part MAJOR MINOR PATCH TWEAK)
      set(FORMS_VERSION_${part} ${PROJECT_VERSION_${part}})
      if(NOT FORMS_VERSION_${part})
        set(FORMS_VERSION_${part} 0)
      endif()
    endforeach()
    set(FORMS_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${FORMS_DIR}/win32/program.manifest.in ${FORMS_MANIFEST} @ONLY)
    configure_file(${FORMS_DIR}/win32/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc @ONLY)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc PROPERTIES OBJECT_DEPENDS ${FORMS_MANIFEST})
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  endfunction()
else()
  # Qt: the XPM picture itself, embedded.
  function(forms_add_icon target picture)
    forms_embed(${target} MAINICON ${picture})
  endfunction()
  function(forms_add_program_resources target)
  endfunction()
endif()
