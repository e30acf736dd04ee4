# A save whose server clock stands before its start or past its latest
# time never reaches its next tick, nor one whose next tick falls due more
# than a tick after its time, and one holding a lock besides the save's own
# is never unlocked: each is refused, naming the save's line, where
# the run would have waited for ever. The edges of the times play.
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
# The save's own lock is undone as the game starts; the cases put theirs,
# and the next tick falls due at once whatever time they set.
string(REGEX REPLACE "\n[ \t]*LOCK_COUNT [^\n]*" "" saved "${saved}")
if(NOT saved MATCHES "NEXT_UPDATE_TIME_STAMP ")
  message(FATAL_ERROR "ClockA.sav holds no NEXT_UPDATE_TIME_STAMP line:\n${saved}")
endif()
string(REGEX REPLACE "NEXT_UPDATE_TIME_STAMP [^\n]*" "NEXT_UPDATE_TIME_STAMP 0" saved "${saved}")

# name, the line put in place of the clock's CURRENT_TIME line, expected to load
set(cases
    "time 0|CURRENT_TIME 0|1"
    "latest time|CURRENT_TIME 2097152|1"
    "last second a float tells 2 ms apart|CURRENT_TIME 32767|1"
    "first second it cannot|CURRENT_TIME 32768|1"
    "ten days|CURRENT_TIME 864000.5|1"
    "just under the latest|CURRENT_TIME 2097151.75|1"
    "time before the start|CURRENT_TIME -1|0"
    "time past the latest|CURRENT_TIME 2097152.25|0"
    "largest int time|CURRENT_TIME 2147483647|0"
    "huge time|CURRENT_TIME 1e30|0"
    "negative lock count|CURRENT_TIME 1\n    LOCK_COUNT -1|0"
    "the save's own lock|CURRENT_TIME 1\n    LOCK_COUNT 1|1"
    "a lock past the save's own|CURRENT_TIME 1\n    LOCK_COUNT 2|0"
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

# The next tick, with the clock at 10 s: due a tick later at the latest.
foreach(case "10.2|1" "10.25|0" "1e30|0" "nan|0")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 next)
  list(GET fields 1 loads)
  string(REGEX REPLACE "CURRENT_TIME [^\n]*" "CURRENT_TIME 10" changed "${saved}")
  string(REGEX REPLACE "NEXT_UPDATE_TIME_STAMP [^\n]*" "NEXT_UPDATE_TIME_STAMP ${next}" changed "${changed}")
  math(EXPR index "${index} + 1")
  file(WRITE ${saves}/Clock${index}.sav "${changed}")
  if(loads)
    play(0 output "Save_Games\\Clock${index}.sav" --play 1)
  else()
    play(1 output "Save_Games\\Clock${index}.sav" --play 1)
    string(REPLACE "." "\\." pattern "${next}")
    if(NOT output MATCHES "Clock${index}\\.sav'\\([0-9]+\\) : [ \t]*NEXT_UPDATE_TIME_STAMP ${pattern} ?: the next tick must fall due by 10\\.2")
      message(FATAL_ERROR "next tick ${next}: the line was not named:\n${output}")
    endif()
  endif()
endforeach()

# A game of more than nine hours, and one just short of the latest time,
# plays on and saves: the clock's wait for its shortest step, when the save
# unlocks it in the millisecond it was locked, lets stepped time pass. The
# second stops at the latest time, held there, and its save loads.
foreach(time 40000 2097151.75)
  string(REGEX REPLACE "CURRENT_TIME [^\n]*" "CURRENT_TIME ${time}" changed "${saved}")
  math(EXPR index "${index} + 1")
  file(WRITE ${saves}/Clock${index}.sav "${changed}")
  play(0 output "Save_Games\\Clock${index}.sav" --play 20 --save ClockLong${index})
  if(NOT output MATCHES "saved Save_Games\\\\ClockLong${index}\\.sav")
    message(FATAL_ERROR "time ${time}: the played game was not saved:\n${output}")
  endif()
  set(held FALSE)
  if(output MATCHES "level held at the latest time")
    set(held TRUE)
  endif()
  set(expect_held FALSE)
  if(time STREQUAL "2097151.75")
    set(expect_held TRUE)
  endif()
  if(NOT held STREQUAL expect_held)
    message(FATAL_ERROR "time ${time}: held at the latest time ${held}, not ${expect_held}:\n${output}")
  endif()
  play(0 reloaded "Save_Games\\ClockLong${index}.sav" --play 0)
endforeach()
