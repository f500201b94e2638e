# orva_add_resources(<target> SCRIPT <script.rc> [INCLUDES <folder>...] [DEPENDS <file>...])
#
# Compiles the script (relative to the calling folder) with orva-rc into the resource image of the module
# <target>, which exports it; a module with code carries its resources this way. INCLUDES are searched
# for #include and data files after the script's own folder; DEPENDS names generated files it reads.
function(orva_add_resources target)
  cmake_parse_arguments(A "" "SCRIPT" "INCLUDES;DEPENDS" ${ARGN})
  if(NOT A_SCRIPT)
    message(FATAL_ERROR "orva_add_resources(${target}): SCRIPT is required")
  endif()
  get_filename_component(script "${A_SCRIPT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  set(includes)
  foreach(d ${A_INCLUDES})
    get_filename_component(d "${d}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND includes -I "${d}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND orva_rc ${includes} -o "${out}" --depfile "${out}.d" "${script}"
    DEPENDS orva_rc "${script}" ${A_DEPENDS}
    DEPFILE "${out}.d"
    COMMENT "Compiling resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
  # Every module exports its image under the same two names and is asked for its own (never through its
  # dependencies); AddressSanitizer would take two such modules in one process for a violation of the one
  # definition rule, so the image, plain data, stays out of its instrumentation.
  set_source_files_properties("${out}" PROPERTIES COMPILE_OPTIONS "-fno-sanitize=address")
endfunction()

# orva_resource_library(<target> FILE <file name> SCRIPT <script.rc> [INCLUDES <folder>...] [TEST])
#
# A resource-only module under its Windows file name (PvReoBar.tzr, GLOBJECT.GLR, MobrelRC.tzr), its
# resources compiled by orva_add_resources. TEST puts the module into the tests folder instead of bin.
function(orva_resource_library target)
  cmake_parse_arguments(A "TEST" "FILE;SCRIPT" "INCLUDES" ${ARGN})
  if(NOT A_FILE OR NOT A_SCRIPT)
    message(FATAL_ERROR "orva_resource_library(${target}): FILE and SCRIPT are required")
  endif()
  if(A_TEST)
    orva_library(${target} FILE "${A_FILE}" TEST)
  else()
    orva_library(${target} FILE "${A_FILE}")
  endif()
  orva_add_resources(${target} SCRIPT "${A_SCRIPT}" INCLUDES ${A_INCLUDES})
endfunction()
