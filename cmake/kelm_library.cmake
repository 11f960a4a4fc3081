# kelm_add_driver_library(<target> FILE_NAME <name> DEF <file.def> DESCRIPTION <text> [WITHOUT_CORE]
#                         SOURCES <...>)
#
# One of the libraries of the driver set: a DLL named <name>.dll with the core linked in (unless
# WITHOUT_CORE), its exports named by the .def file (undecorated on i686 too), and a version
# resource. The DLL is written into the package folder; its import library stays out of it.
function(kelm_add_driver_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WITHOUT_CORE" "FILE_NAME;DEF;DESCRIPTION" "SOURCES")
  set(KELM_FILE_NAME ${arg_FILE_NAME})
  set(KELM_FILE_DESCRIPTION ${arg_DESCRIPTION})
  set(versionScript ${CMAKE_CURRENT_BINARY_DIR}/${arg_FILE_NAME}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${versionScript} @ONLY)

  add_library(${target} SHARED ${arg_SOURCES} ${arg_DEF} ${versionScript})
  if(NOT arg_WITHOUT_CORE)
    target_link_libraries(${target} PRIVATE kelm_core)
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${arg_FILE_NAME}
    SUFFIX ".dll"
    RUNTIME_OUTPUT_DIRECTORY ${KELM_PACKAGE_DIR}
    ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  # The .def file names the exports; on i686 stdcall names lose their @N suffix.
  target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at -Wl,--subsystem,windows)
  add_dependencies(kelm_package ${target})
  set_property(GLOBAL APPEND PROPERTY KELM_DRIVER_LIBRARIES ${target})
  set_property(GLOBAL APPEND PROPERTY KELM_DRIVER_LIBRARY_CHECKS $<TARGET_FILE:${target}>=${arg_DEF})
endfunction()

# kelm_check_driver_imports()
#
# After the libraries are linked, checks that they load on Windows 2000: imports only from its
# DLLs and none of the functions that came later, exports exactly the names of the .def files.
# The package is not complete until the check passes.
function(kelm_check_driver_imports)
  get_property(libraries GLOBAL PROPERTY KELM_DRIVER_LIBRARIES)
  get_property(checks GLOBAL PROPERTY KELM_DRIVER_LIBRARY_CHECKS)
  set(checker ${PROJECT_SOURCE_DIR}/tools/check_imports.py)
  set(stamp ${CMAKE_BINARY_DIR}/imports_checked.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${checker} --objdump ${CMAKE_OBJDUMP} --stamp ${stamp} ${checks}
    DEPENDS ${libraries} ${checker}
    COMMENT "Checking the imports and exports of the driver libraries"
    VERBATIM)
  add_custom_target(kelm_check_imports DEPENDS ${stamp})
  add_dependencies(kelm_package kelm_check_imports)
endfunction()
