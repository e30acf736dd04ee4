# A save whose server clock stands before its start or past its latest
# time never reaches its next tick, and one whose lock count the locks
# cannot reach is never unlocked: each is refused, naming the save's line,
# where the run would have waited for ever. The edges of the time play.
#   cmake -DQVTOOL=... -DDATA=... -DFIXTURE=... -P Clock_Save_Test.cmake

set(saves ${DATA}/saved/Save_Games)
file(GLOB old ${saves}/Clock*.sav)
if(old)
  file(REMOVE ${old})
endif()
file(COPY_FILE ${FIXTURE} ${saves}/clock.lvl)

function(play expected_status output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${DATA} ${ARGN} TIMEOUT 60
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(expected_status EQUAL 0 AND NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  if(NOT expected_status EQUAL 0 AND (status EQUAL 0 OR NOT status MATCHES "^[0-9]+$"))
    message(FATAL_ERROR "level ${ARGN} did not fail: status ${status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}${errors}" PARENT_SCOPE)
endfunction()

play(0 first "Save_Games\\clock.lvl" --play 1 --save ClockA)
file(READ ${saves}/ClockA.sav saved)
if(NOT saved MATCHES "\n[ \t]*CURRENT_TIME [^\n]*\n")
  message(FATAL_ERROR "ClockA.sav holds no CURRENT_TIME line:\n${saved}")
endif()
# The save's own lock is undone as the game starts; the cases put theirs.
string(REGEX REPLACE "\n[ \t]*LOCK_COUNT [^\n]*" "" saved "${saved}")

# name, the line put in place of the clock's CURRENT_TIME line, expected to load
set(cases
    "time 0|CURRENT_TIME 0|1"
    "latest time|CURRENT_TIME 2097152|1"
    "time before the start|CURRENT_TIME -1|0"
    "time past the latest|CURRENT_TIME 2097152.25|0"
    "largest int time|CURRENT_TIME 2147483647|0"
    "huge time|CURRENT_TIME 1e30|0"
    "negative lock count|CURRENT_TIME 1\n    LOCK_COUNT -1|0"
    "lock count past the most|CURRENT_TIME 1\n    LOCK_COUNT 1025|0"
    "largest lock count|CURRENT_TIME 1\n    LOCK_COUNT 2147483647|0")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 line)
  list(GET fields 2 loads)
  string(REPLACE "\\n" "\n" line "${line}")
  string(REGEX REPLACE "CURRENT_TIME [^\n]*" "${line}" changed "${saved}")
  math(EXPR index "${index} + 1")
  file(WRITE ${saves}/Clock${index}.sav "${changed}")
  if(loads)
    play(0 output "Save_Games\\Clock${index}.sav" --play 1)
  else()
    play(1 output "Save_Games\\Clock${index}.sav" --play 1)
    string(REGEX MATCH "[^\n]*$" refused "${line}")
    string(REGEX REPLACE "([.+*()])" "\\\\\\1" pattern "${refused}")
    if(NOT output MATCHES "Clock${index}\\.sav'\\([0-9]+\\) : [ \t]*${pattern} ?: a (time|lock count) must lie between")
      message(FATAL_ERROR "${name}: the line was not named:\n${output}")
    endif()
  endif()
endforeach()
