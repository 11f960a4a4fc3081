# kelm_link_transform_imports(<target>): on i686 the toolchain's gdi32 import library lacks the
# engine's transform services (XFORMOBJ_); the target then links an import library of them that
# the build makes from a .def file. The stdcall names keep their @N suffix in the library and
# are imported by their plain names, as gdi32.dll exports them. On x86-64 nothing is needed.
set(KELM_TRANSFORM_IMPORTS_DEF ${CMAKE_CURRENT_LIST_DIR}/gdi32_transforms_i686.def)

function(kelm_link_transform_imports target)
  if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    return()
  endif()
  find_program(KELM_DLLTOOL NAMES ${KELM_TRIPLE}-dlltool REQUIRED)
  set(library ${CMAKE_BINARY_DIR}/import/libkelm_gdi32_transforms.a)
  if(NOT TARGET kelm_gdi32_transforms)
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/import
      COMMAND ${KELM_DLLTOOL} --kill-at --machine i386 --as-flags=--32
              --input-def ${KELM_TRANSFORM_IMPORTS_DEF} --output-lib ${library}
      DEPENDS ${KELM_TRANSFORM_IMPORTS_DEF}
      COMMENT "Making the i686 import library of gdi32's transform services"
      VERBATIM)
    add_custom_target(kelm_gdi32_transforms DEPENDS ${library})
  endif()
  add_dependencies(${target} kelm_gdi32_transforms)
  target_link_libraries(${target} PUBLIC ${library})
endfunction()
