# One static library per subsystem folder, its sources found by glob so that
# adding a class means adding its two files and nothing else.
#
# UNITY compiles the sources in batches, each batch one translation unit, so
# that the headers they share are parsed and their inline code generated once
# a batch. Names at file scope (anonymous namespaces, statics) must then be
# unique across the folder.
#
# A folder whose lower part must stand alone makes it a library of its own
# from the sources it names (SOURCES, relative to the folder), and leaves
# them out of the folder's library (EXCLUDE).
function(qv_add_library name)
  cmake_parse_arguments(ARG "UNITY" "" "DEPENDS;SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    # A layered sub-folder makes a library of its own.
    file(RELATIVE_PATH here ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(folder IN LISTS QV_LAYERED_FOLDERS)
      string(FIND "${folder}" "${here}/" at)
      if(at EQUAL 0)
        set(kept "")
        foreach(source IN LISTS sources)
          string(FIND "${source}" "${PROJECT_SOURCE_DIR}/${folder}/" at)
          if(NOT at EQUAL 0)
            list(APPEND kept ${source})
          endif()
        endforeach()
        set(sources ${kept})
      endif()
    endforeach()
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(ARG_UNITY AND QV_UNITY)
    qv_unity_sources(${name} sources)
  endif()
  if(NOT sources)
    # A folder whose first classes have not landed yet still takes part in
    # the dependency graph.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# One GoogleTest executable per tested folder.
function(qv_add_test_executable name sources)
  qv_batched_test_sources(${name} sources)
  add_executable(${name} ${sources})
  qv_unoptimised_in_sanitizer_build(${name})
  # The folders the tests read come from qv_test_paths (tests/Test_Paths.h).
  target_link_libraries(${name} PRIVATE ${ARGN} qv_test_paths GTest::gtest GTest::gtest_main GTest::gmock)
  # Windows open on SDL's offscreen driver.
  qv_add_test_batches(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()

# In the sanitizer build a target's own sources (tests, benchmarks) are
# compiled without optimisation: they are thin callers of the libraries,
# which keep theirs, and the sanitizers check them all the same, while the
# optimiser took a third of the build's time on them.
function(qv_unoptimised_in_sanitizer_build target)
  if(QV_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# Registers a GoogleTest executable's tests with CTest in batches (see
# cmake/Test_Batches.cmake), each batch one test named after its suites.
# PROPERTIES are given to every batch; PROGRAM_TESTS says that every test
# of the executable runs the whole program; LAUNCHER is a command line that
# runs each batch's.
set(QV_TEST_BATCH_SIZE 32 CACHE STRING "Tests run in one process")
set(QV_PROGRAM_TEST_BATCH_SIZE 4 CACHE STRING "Tests running the whole program in one process")
function(qv_add_test_batches target)
  cmake_parse_arguments(ARG "PROGRAM_TESTS" "" "PROPERTIES;LAUNCHER" ${ARGN})
  set(program_tests OFF)
  if(ARG_PROGRAM_TESTS)
    set(program_tests ON)
  endif()
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D CTEST_FILE=${tests_file}
            -D BATCH_SIZE=${QV_TEST_BATCH_SIZE} -D PROGRAM_BATCH_SIZE=${QV_PROGRAM_TEST_BATCH_SIZE}
            -D SECONDS_PER_TEST=120 -D "TEST_PROPERTIES=${ARG_PROPERTIES}" -D "LAUNCHER=${ARG_LAUNCHER}"
            -D PROGRAM_TESTS=${program_tests}
            -P ${PROJECT_SOURCE_DIR}/cmake/Test_Batches.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Adds every child folder of the current one that has a CMakeLists.txt.
function(qv_add_child_folders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

option(QV_UNITY "Compile the libraries marked UNITY, the tests and the benchmarks in batches" ON)
set(QV_UNITY_BATCH 16 CACHE STRING "Sources in one batch of a UNITY library")
set(QV_TEST_UNITY_BATCH 32 CACHE STRING "Test or benchmark sources in one batch")

# Replaces the list named by sources_var with batch files that include the
# sources by their path inside the checkout: a batch's text is then the same
# in every clone, and the compiler cache shares it between them. A batch is
# rewritten only when its list changes, so an unchanged batch is not rebuilt.
# BATCH gives the sources in one batch (QV_UNITY_BATCH unless given).
function(qv_unity_sources name sources_var)
  cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
  set(batch_size ${QV_UNITY_BATCH})
  if(ARG_BATCH)
    set(batch_size ${ARG_BATCH})
  endif()
  set(sources ${${sources_var}})
  list(SORT sources)
  set(batches)
  set(text "")
  set(count 0)
  set(index 0)
  list(LENGTH sources total)
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR total "${total} - 1")
    if(count EQUAL batch_size OR total EQUAL 0)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/unity/${name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)
      list(APPEND batches ${batch})
      set(text "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  # The sources stay in the target, as headers, so that editors still list
  # them; the compiler's dependency files tie each batch to its sources.
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  set(${sources_var} ${batches} ${sources} PARENT_SCOPE)
endfunction()

# Test and benchmark files (named *_test.cpp, *_Test.cpp or *_bench.cpp) hold
# their tests, fixtures and helpers in a namespace named after the file in
# lower case (minimap_test in Minimap_Test.cpp), so that in a batch with the
# other files of their folder their names do not meet: a fixture, a helper
# overload, a using-directive or a constant of one file never changes what the
# next one's code means. These names are the tests' own, not specified ones,
# so they are wrapped rather than renamed one by one. Macros cross
# namespaces: a file #undefs its own (both checked when configuring). The
# helper sources beside them define what a test header declares, in the
# global namespace, and are compiled on their own.
function(qv_batched_test_sources name sources_var)
  if(NOT QV_UNITY)
    return()
  endif()
  set(tests ${${sources_var}})
  list(FILTER tests INCLUDE REGEX "_(test|Test|bench)\\.cpp$")
  set(helpers ${${sources_var}})
  list(FILTER helpers EXCLUDE REGEX "_(test|Test|bench)\\.cpp$")
  foreach(source ${tests})
    qv_check_batched_test_source(${source})
  endforeach()
  if(tests)
    qv_unity_sources(${name} tests BATCH ${QV_TEST_UNITY_BATCH})
    # Included into a batch, a test file counts as a header, and a test
    # deriving from a fixture of its anonymous namespace would be warned of
    # as if the file could be included twice; each is included once.
    set_source_files_properties(${tests} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  set(${sources_var} ${tests} ${helpers} PARENT_SCOPE)
endfunction()

# Stops the configuration where a test or bench file's names would reach the
# next file of its batch: a body outside its namespace, a macro left defined.
function(qv_check_batched_test_source source)
  get_filename_component(stem ${source} NAME_WE)
  string(TOLOWER ${stem} space)
  file(STRINGS ${source} opening REGEX "^namespace ${space} {$" LIMIT_COUNT 1)
  if(NOT opening)
    message(SEND_ERROR "${source} has no \"namespace ${space} {\" after its includes to hold its names")
  endif()
  file(STRINGS ${source} defines REGEX "^[ \t]*#[ \t]*define[ \t]")
  string(REGEX MATCHALL "#[ \t]*define[ \t]+[A-Za-z0-9_]+" defines "${defines}")
  foreach(define ${defines})
    string(REGEX REPLACE ".*[ \t]" "" macro "${define}")
    file(STRINGS ${source} undefine REGEX "^[ \t]*#[ \t]*undef[ \t]+${macro}[ \t]*$" LIMIT_COUNT 1)
    if(NOT undefine)
      message(SEND_ERROR "${source} defines ${macro} but does not #undef it for the next file of its batch")
    endif()
  endforeach()
endfunction()

# One Google Benchmark executable, linked with the libraries it measures.
# Its main, shared by every bench program, is compiled once.
function(qv_add_bench_executable name sources)
  qv_batched_test_sources(${name} sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} qv_bench_main)
endfunction()
