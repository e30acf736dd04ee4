# Run after a test executable is built (cmake -P): lists its GoogleTest
# tests and writes the CTest file that runs them in batches of at most
# BATCH_SIZE tests, each batch one process. A suite larger than a batch is
# split into batches of its own, named "Suite.1", "Suite.2" ...; smaller
# neighbouring suites share a batch, named after them all ("A+B+C"), so
# that `ctest -R Suite` still finds a suite's tests.
#
# Under the sanitizers a test process spends about a CPU-second starting and
# ending, far more than most tests take, so one process per test spent most
# of a test run on start-ups (test_players: 347 CPU-seconds one per test, 72
# one per suite, 7.5 all in one), and most suites hold only a few tests.
#
# Each batch's COST is its count of tests, and a test that runs the whole
# program (its suite's name holds "Program", or the executable runs only
# such tests: PROGRAM_TESTS) counts as PROGRAM_TEST_COST of them. CTest
# starts the costliest first; a fresh clone has no timings of an earlier
# run, and a long batch of program runs started last would hold the whole
# run while the other cores stand idle.
#
# A batch holds at most PROGRAM_BATCH_SIZE program runs: most of a run's
# time is the game's own clock, so batches of a few runs each spread over
# the cores instead of a few long ones holding the end of the test run.
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, BATCH_SIZE, PROGRAM_BATCH_SIZE,
# SECONDS_PER_TEST (the batch's timeout is this times its tests, at least
# 300), TEST_PROPERTIES (a list of property names and values given to every
# batch), PROGRAM_TESTS (ON or OFF), LAUNCHER (a command line, as a list,
# that runs each batch's command; may be empty).

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}")
endif()

# Each name and value is written in brackets, so no character in it counts.
set(properties "")
foreach(item IN LISTS TEST_PROPERTIES)
  string(APPEND properties " [==[${item}]==]")
endforeach()
set(launcher "")
foreach(item IN LISTS LAUNCHER)
  string(APPEND launcher "[==[${item}]==] ")
endforeach()

set(text "")
set(name "")
set(batch "")
set(count 0)
set(cost 0)
set(programs 0)
set(PROGRAM_TEST_COST 30)

# Writes the batch held so far as one test named NAME.
macro(write_batch)
  if(count GREATER 0)
    math(EXPR timeout "${count} * ${SECONDS_PER_TEST}")
    if(timeout LESS 300)
      set(timeout 300)
    endif()
    string(APPEND text "add_test([==[${name}]==] ${launcher}[==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${batch}]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout} COST ${cost}${properties})\n")
  endif()
  set(name "")
  set(batch "")
  set(count 0)
  set(cost 0)
  set(programs 0)
endmacro()

# Whether TEST runs the whole program.
macro(check_program test)
  set(is_program OFF)
  if(PROGRAM_TESTS OR ${test} MATCHES "^[^.]*Program[^.]*\\.")
    set(is_program ON)
  endif()
endmacro()

# Whether the batch held so far has no room for one more of TEST's kind.
macro(check_full test)
  check_program(${test})
  set(full OFF)
  if(count EQUAL BATCH_SIZE OR (is_program AND programs EQUAL PROGRAM_BATCH_SIZE))
    set(full ON)
  endif()
endmacro()

# Adds a test, by its full name, to the batch held so far.
macro(add_to_batch test)
  if(count GREATER 0)
    string(APPEND batch ":")
  endif()
  string(APPEND batch "${test}")
  math(EXPR count "${count} + 1")
  check_program(${test})
  if(is_program)
    math(EXPR cost "${cost} + ${PROGRAM_TEST_COST}")
    math(EXPR programs "${programs} + 1")
  else()
    math(EXPR cost "${cost} + 1")
  endif()
endmacro()

# Suites come as "Suite." lines, their tests indented below them; either may
# carry a comment naming its type or value parameter, which goes first (it
# may hold anything, brackets that would upset a list among it).
string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    set("tests_of_${suite}" "")
    list(APPEND suites "${suite}")
  elseif(line MATCHES "^  ([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND "tests_of_${suite}" "${suite}.${test}")
    endif()
  endif()
endforeach()

foreach(suite IN LISTS suites)
  list(LENGTH "tests_of_${suite}" size)
  if(size EQUAL 0)
    continue()
  endif()
  set(suite_programs 0)
  foreach(test IN LISTS "tests_of_${suite}")
    check_program(${test})
    if(is_program)
      math(EXPR suite_programs "${suite_programs} + 1")
    endif()
  endforeach()
  if(size GREATER BATCH_SIZE OR suite_programs GREATER PROGRAM_BATCH_SIZE)
    write_batch()
    set(number 1)
    foreach(test IN LISTS "tests_of_${suite}")
      check_full(${test})
      if(full)
        set(name "${suite}.${number}")
        write_batch()
        math(EXPR number "${number} + 1")
      endif()
      add_to_batch("${test}")
    endforeach()
    set(name "${suite}.${number}")
    write_batch()
  else()
    # A batch's name stays short enough for CTest's listing to stay legible.
    math(EXPR after "${count} + ${size}")
    math(EXPR programs_after "${programs} + ${suite_programs}")
    string(LENGTH "${name}+${suite}" name_length)
    if(after GREATER BATCH_SIZE OR programs_after GREATER PROGRAM_BATCH_SIZE OR name_length GREATER 100)
      write_batch()
    endif()
    if(count GREATER 0)
      string(APPEND name "+")
    endif()
    string(APPEND name "${suite}")
    foreach(test IN LISTS "tests_of_${suite}")
      add_to_batch("${test}")
    endforeach()
  endif()
endforeach()
write_batch()

file(WRITE "${CTEST_FILE}" "${text}")
