# Every deliverable lands in <build>/bin under its exact file name; tests and test-only modules in <build>/tests.
# The deliverables' targets are listed in the global property ORVA_DELIVERABLES.
set(ORVA_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(ORVA_TEST_DIR ${CMAKE_BINARY_DIR}/tests)
file(MAKE_DIRECTORY ${ORVA_BIN_DIR} ${ORVA_TEST_DIR})

# Each module keeps its own static state (as on Windows) and really unloads.
add_compile_options(-fvisibility=hidden -fvisibility-inlines-hidden -fPIC
                    $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>
                    -Wall -Wextra -Wno-unused-parameter
                    $<$<CXX_COMPILER_ID:Clang>:-Wno-inconsistent-missing-override>)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_SKIP_INSTALL_RPATH OFF)
add_link_options(-Wl,--enable-new-dtags)

# orva_library(<target> FILE <file name> [TEST] [IMPORT] [SOURCES ...] [OBJECTS <libraries> ...]): a shared
# module under its Windows file name, SONAME = file name, RUNPATH $ORIGIN, undefined symbols refused at link
# time. OBJECTS are object libraries (or static libraries, taken whole) whose code is the module's own.
#
# IMPORT: modules that link against each other (a circle) link through import libraries, as on Windows. The
# module's own objects (OBJECTS only, no SOURCES) are linked once more, with undefined symbols allowed,
# under the same SONAME into <build>/import/; other modules link <target>_import, never <target>. At run
# time the dynamic loader finds the real module in the module folder and resolves the circle.
function(orva_library target)
  cmake_parse_arguments(A "TEST;IMPORT" "FILE" "SOURCES;OBJECTS" ${ARGN})
  if(A_IMPORT AND A_SOURCES)
    message(FATAL_ERROR "orva_library(${target} IMPORT): put the sources in object libraries (OBJECTS)")
  endif()
  add_library(${target} SHARED ${A_SOURCES})
  get_filename_component(stem "${A_FILE}" NAME_WLE)
  get_filename_component(ext "${A_FILE}" LAST_EXT)
  if(A_TEST)
    set(dir ${ORVA_TEST_DIR})
  else()
    set(dir ${ORVA_BIN_DIR})
    set_property(GLOBAL APPEND PROPERTY ORVA_DELIVERABLES ${target})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${ext}"
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    BUILD_RPATH "$ORIGIN"
    NO_SONAME OFF)
  target_link_options(${target} PRIVATE -Wl,-soname,${A_FILE})
  # A plug-in calls its own functions, as a DLL does: otherwise a function of the same name exported by a
  # module loaded earlier answers for it. The platform's lib*.so keep the usual binding.
  if(NOT A_FILE MATCHES "^lib")
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  # clang links its sanitizer runtime into the program only, so modules leave those symbols open.
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize"))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set(objects)
  foreach(lib ${A_OBJECTS})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
    list(APPEND objects $<TARGET_OBJECTS:${lib}>)
  endforeach()
  if(A_IMPORT)
    # Linked by file, not as a target: CMake would otherwise put build/import into the RUNPATH of every
    # module linking it, and the loader could pick the import library instead of the module.
    add_library(${target}_import_file SHARED ${objects})
    set_target_properties(${target}_import_file PROPERTIES
      PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${ext}"
      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/import
      NO_SONAME OFF)
    target_link_options(${target}_import_file PRIVATE -Wl,-soname,${A_FILE})
    add_library(${target}_import INTERFACE)
    target_link_libraries(${target}_import INTERFACE $<TARGET_FILE:${target}_import_file>)
    add_dependencies(${target}_import ${target}_import_file)
    foreach(lib ${A_OBJECTS})
      target_include_directories(${target}_import INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
  endif()
endfunction()

# orva_executable(<target> FILE <file name> [SOURCES ...])
function(orva_executable target)
  cmake_parse_arguments(A "TEST" "FILE" "SOURCES" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  get_filename_component(stem "${A_FILE}" NAME_WLE)
  get_filename_component(ext "${A_FILE}" LAST_EXT)
  if(A_TEST)
    set(dir ${ORVA_TEST_DIR})
  else()
    set(dir ${ORVA_BIN_DIR})
    set_property(GLOBAL APPEND PROPERTY ORVA_DELIVERABLES ${target})
  endif()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${stem}" SUFFIX "${ext}"
    RUNTIME_OUTPUT_DIRECTORY ${dir}
    BUILD_RPATH "$ORIGIN;${ORVA_BIN_DIR}")
endfunction()

# orva_test(<target> LABELS <labels> SOURCES ... LIBS ...): one GoogleTest binary of a folder.
function(orva_test target)
  cmake_parse_arguments(A "" "" "LABELS;SOURCES;LIBS" ${ARGN})
  if(NOT ORVA_TESTS)
    return()
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Where the tests find their fixtures in the source tree and the deliverables.
  target_compile_definitions(${target} PRIVATE ORVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVA_BIN_DIR="${ORVA_BIN_DIR}")
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${ORVA_TEST_DIR}
    BUILD_RPATH "$ORIGIN;${ORVA_BIN_DIR}")
  if(NOT A_LABELS)
    set(A_LABELS unit)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${ORVA_TEST_DIR}
    PROPERTIES LABELS "${A_LABELS}" ENVIRONMENT "ORVA_BIN=${ORVA_BIN_DIR}")
endfunction()

# orva_fuzz(<name> SOURCES ... LIBS ... CORPUS <dir>): a libFuzzer target, built with the fuzz preset only.
# Outside the fuzz preset the same entry point is still compiled into a small runner that replays the
# corpus, so the fuzz entry points keep building and the seeds keep passing in every build.
function(orva_fuzz name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(ORVA_FUZZ)
    add_executable(fuzz_${name} ${A_SOURCES})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  elseif(ORVA_TESTS)
    add_executable(fuzz_${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay.cpp)
  else()
    return()
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/fuzz)
  set_target_properties(fuzz_${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
    BUILD_RPATH "$ORIGIN;${ORVA_BIN_DIR}")
  set_property(GLOBAL APPEND PROPERTY ORVA_FUZZ_TARGETS "${name}=${A_CORPUS}")
  if(NOT ORVA_FUZZ AND ORVA_TESTS)
    add_test(NAME fuzz_seeds.${name} COMMAND fuzz_${name} ${A_CORPUS})
    # A solid text whose trial runs out of time is refused after 3 s here, as under the fuzzing script.
    set_tests_properties(fuzz_seeds.${name} PROPERTIES LABELS "fuzz" ENVIRONMENT "ORVA_SOLID_CHECK_SECONDS=3")
  endif()
endfunction()
