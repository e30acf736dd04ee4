# Plays the demo's tutorial level, the Manor, three Peasants and the map's
# props, as a game of one machine: the client plays the start of the game
# in order, 25 server ticks of 0.2 s pass and the game saves through its
# save flow. The same run saves the same bytes, and the save loaded and
# saved again at once is the same file. The demo data is copied so that the
# saves stay out of the build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Basic_Economy_Play_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
set(saves ${WORK}/saved/Save_Games)

function(play output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}${errors}" PARENT_SCOPE)
endfunction()

play(started "Save_Games\\Basic Economy.lvl" --play 25 --save A)
string(REGEX REPLACE "client plays 24\n" "" start "${started}")
# The tasks the level's workers start and end are told between them.
string(REGEX REPLACE "(client )?task [^\n]*\n" "" start "${start}")
set(order "client plays 12\nclient plays 22\nclient plays 158\nclient plays 88\nclient plays 16\n"
          "client plays 154\nclient plays 15\nclient plays 193\n")
string(JOIN "" order ${order})
if(NOT start MATCHES "^${order}")
  message(FATAL_ERROR "the game started as:\n${started}")
endif()

file(READ ${saves}/A.sav saved)
string(REGEX MATCHALL "\nCLIENT_STATE " client_states "${saved}")
list(LENGTH client_states client_state_count)
# The human player, 11, is listed; the neutral player is not.
if(NOT saved MATCHES "\nNUM_HUMAN_PLAYERS 1 11 \n")
  message(FATAL_ERROR "A.sav does not list the one human player:\n${saved}")
endif()
if(NOT saved MATCHES "\nUPDATE_ID 25 \n" OR NOT client_state_count EQUAL 1)
  message(FATAL_ERROR "A.sav does not hold 25 ticks and one client state:\n${saved}")
endif()
# The next tick is due 0.2 s after the last, to the millisecond.
function(milliseconds keyword output_variable)
  if(NOT saved MATCHES "\n${keyword} ([0-9]+)\\.([0-9][0-9][0-9])")
    message(FATAL_ERROR "A.sav has no ${keyword}:\n${saved}")
  endif()
  math(EXPR value "${CMAKE_MATCH_1} * 1000 + 1${CMAKE_MATCH_2} - 1000")
  set(${output_variable} ${value} PARENT_SCOPE)
endfunction()
milliseconds(NEXT_UPDATE_TIME_STAMP next)
milliseconds(TIME_STAMP_OF_LAST_FULL_SERVER_UPDATE last)
math(EXPR step "${next} - ${last}")
if(step LESS 199 OR step GREATER 201)
  message(FATAL_ERROR "A.sav's ticks are ${step} ms apart:\n${saved}")
endif()

play(again "Save_Games\\Basic Economy.lvl" --play 25 --save A2)
play(reloaded "Save_Games\\A.sav" --play 0 --save B)
foreach(copy A2 B)
  file(READ ${saves}/${copy}.sav other)
  if(NOT other STREQUAL saved)
    message(FATAL_ERROR "${copy}.sav differs from A.sav:\n${other}")
  endif()
endforeach()
