# The parts of the core that build for the host: the Windows-free byte parsers (the description
# compiler, the writer and checking reader of the database block, the settings-file text, the
# interface library's PJL-SET lines, the bitmap files of the previews) and the generated model tables
# they resolve names against. The fuzzers (this folder) and the benchmarks (tools/bench) build
# them with their own compilers and flags; native builds use the single-byte code page.
#
# kelm_add_native_parsers(<target>) makes the static library <target>.
get_filename_component(KELM_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(KELM_NATIVE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(kelmModelSourceDir ${KELM_ROOT}/driverset/model)
set(kelmModelGenerator ${KELM_ROOT}/tools/gen/gen_model.py)
file(GLOB kelmModelSources CONFIGURE_DEPENDS ${kelmModelSourceDir}/*.txt ${KELM_ROOT}/driverset/pages/*.page)
file(GLOB kelmModelGeneratorModules CONFIGURE_DEPENDS ${KELM_ROOT}/tools/gen/modelgen/*.py)
add_custom_command(
  OUTPUT ${KELM_NATIVE_GENERATED_DIR}/kelm/model_ids.h ${KELM_NATIVE_GENERATED_DIR}/model_tables.cpp
  COMMAND Python3::Interpreter ${kelmModelGenerator}
          --source ${kelmModelSourceDir} --output ${KELM_NATIVE_GENERATED_DIR}
  DEPENDS ${kelmModelGenerator} ${kelmModelGeneratorModules} ${kelmModelSources}
  COMMENT "Generating the model database"
  VERBATIM)

# Everything of the compiler but the Windows side of reading a description (the printer's file,
# the mapping and the ANSI code page).
file(GLOB kelmCompilerSources CONFIGURE_DEPENDS ${KELM_ROOT}/common/model/description/*.cpp)
list(REMOVE_ITEM kelmCompilerSources ${KELM_ROOT}/common/model/description/description_file.cpp)
set(kelmBlockSources
  ${KELM_ROOT}/common/model/cache/block_writer.cpp
  ${KELM_ROOT}/common/model/cache/block_reader.cpp
  ${KELM_ROOT}/common/model/cache/block_reader_options.cpp
  ${KELM_ROOT}/common/settings/settings_files/settings_file_text.cpp
  ${KELM_ROOT}/exclude/commands/pjl_line.cpp
  ${KELM_ROOT}/ui2k/preview/bmp_file.cpp)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

function(kelm_add_native_parsers target)
  add_library(${target} STATIC
    ${kelmCompilerSources}
    ${kelmBlockSources}
    ${KELM_ROOT}/common/model/tables/model_descriptor.cpp
    ${KELM_NATIVE_GENERATED_DIR}/model_tables.cpp
    ${KELM_NATIVE_GENERATED_DIR}/kelm/model_ids.h)
  target_include_directories(${target} PUBLIC
    ${KELM_ROOT}/common/include ${KELM_ROOT}/common ${KELM_ROOT}/exclude ${KELM_ROOT}/ui2k
    ${KELM_NATIVE_GENERATED_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
