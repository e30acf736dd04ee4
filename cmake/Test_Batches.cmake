# Run after a test executable is built (cmake -P): lists its GoogleTest
# tests and writes the CTest file that runs them in batches, each batch the
# tests of one suite, at most BATCH_SIZE of them, in one process.
#
# Under the sanitizers a test process spends well over a second starting and
# ending, far more than most tests take, so one process per test spent most
# of a test run on start-ups (test_players: 347 CPU-seconds one per test, 72
# one per suite, 7.5 all in one).
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, BATCH_SIZE, SECONDS_PER_TEST (the
# batch's timeout is this times its tests, at least 300), TEST_PROPERTIES
# (a list of property names and values given to every batch).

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

set(text "")
set(suite "")
set(batch "")
set(count 0)
set(number 0)
set(several FALSE)

# Writes the batch held so far as one test named after its suite (with its
# number when the suite has several).
macro(write_batch)
  if(count GREATER 0)
    if(several)
      math(EXPR number "${number} + 1")
      set(name "${suite}.${number}")
    else()
      set(name "${suite}")
    endif()
    math(EXPR timeout "${count} * ${SECONDS_PER_TEST}")
    if(timeout LESS 300)
      set(timeout 300)
    endif()
    string(APPEND text "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${batch}]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${timeout}${properties})\n")
  endif()
  set(batch "")
  set(count 0)
endmacro()

# Suites come as "Suite." lines, their tests indented below them; either may
# carry a comment naming its type or value parameter, which goes first (it
# may hold anything, brackets that would upset a list among it).
string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    set("tests_of_${suite}" 0)
    list(APPEND entries "S:${suite}")
  elseif(line MATCHES "^  ([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      math(EXPR "tests_of_${suite}" "${tests_of_${suite}} + 1")
      list(APPEND entries "T:${test}")
    endif()
  endif()
endforeach()

foreach(entry IN LISTS entries)
  if(entry MATCHES "^S:(.*)$")
    write_batch()
    set(suite "${CMAKE_MATCH_1}")
    set(number 0)
    set(several FALSE)
    if(tests_of_${suite} GREATER BATCH_SIZE)
      set(several TRUE)
    endif()
  elseif(entry MATCHES "^T:(.*)$")
    if(count EQUAL BATCH_SIZE)
      write_batch()
    endif()
    if(count GREATER 0)
      string(APPEND batch ":")
    endif()
    string(APPEND batch "${suite}.${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
write_batch()

file(WRITE "${CTEST_FILE}" "${text}")
