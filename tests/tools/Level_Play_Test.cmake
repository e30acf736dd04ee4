# Plays a level of two players as a game of one machine: the client plays
# the start of the game in order, 25 server ticks pass and the game saves
# through its save flow. The same run saves the same bytes, and the save
# loaded and saved again at once is the same file. A save name that is not
# a leaf (told in UTF-8), a temporary save file that cannot be made, and a
# file that does not load, fail the run.
#   cmake -DQVTOOL=... -DDATA=... -DFIXTURE=... -P Level_Play_Test.cmake

set(saves ${DATA}/saved/Save_Games)
file(REMOVE ${saves}/PlayA.sav ${saves}/PlayA2.sav ${saves}/PlayB.sav)
file(COPY_FILE ${FIXTURE} ${saves}/play.lvl)

function(play expected_status output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${DATA} ${ARGN} TIMEOUT 120
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(expected_status EQUAL 0 AND NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  if(NOT expected_status EQUAL 0 AND status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN} succeeded: ${output}")
  endif()
  set(${output_variable} "${output}${errors}" PARENT_SCOPE)
endfunction()

play(0 started "Save_Games\\play.lvl" --play 25 --save PlayA)
string(REGEX REPLACE "client plays 24\n" "" start "${started}")
string(REGEX REPLACE "\\[Missing[^\n]*\n" "" start "${start}")
set(order "client plays 12\nclient plays 22\nclient plays 158\nclient plays 88\nclient plays 16\n"
          "client plays 154\nclient plays 15\nclient plays 193\n")
string(JOIN "" order ${order})
if(NOT start MATCHES "^${order}client plays 155\nclient plays 124\nclient plays 148\nclient plays 154\nsaved ")
  message(FATAL_ERROR "the game started and saved as:\n${started}")
endif()

file(READ ${saves}/PlayA.sav saved)
string(REGEX MATCHALL "\nCLIENT_STATE " client_states "${saved}")
list(LENGTH client_states client_state_count)
if(NOT saved MATCHES "\nUPDATE_ID 25 \n" OR NOT client_state_count EQUAL 1)
  message(FATAL_ERROR "PlayA.sav does not hold 25 ticks and one client state:\n${saved}")
endif()

play(0 again "Save_Games\\play.lvl" --play 25 --save PlayA2)
play(0 reloaded "Save_Games\\PlayA.sav" --play 0 --save PlayB)
foreach(copy PlayA2 PlayB)
  file(READ ${saves}/${copy}.sav other)
  if(NOT other STREQUAL saved)
    message(FATAL_ERROR "${copy}.sav differs from PlayA.sav:\n${other}")
  endif()
endforeach()

play(1 refused "Save_Games\\play.lvl" --play 0 --save "..\\PlayC")
if(NOT refused MATCHES "Save Aborted")
  message(FATAL_ERROR "a save name outside the saved games was not refused:\n${refused}")
endif()
# A name refused is told in UTF-8, its control characters escaped.
string(ASCII 27 escape)
play(1 refused "Save_Games\\play.lvl" --play 0 --save "我的:游戏${escape}")
string(FIND "${refused}" "[Report] '我的:游戏\\x1B' is not the name of a saved game. Save Aborted.\n" told)
if(told EQUAL -1)
  message(FATAL_ERROR "the refused name is not told as it was given:\n${refused}")
endif()
# A folder where the temporary save goes fails the save at once, with its
# reason, and the old save stays.
file(MAKE_DIRECTORY "${saves}/Save Game.tmp")
play(1 blocked "Save_Games\\play.lvl" --play 1 --save PlayA)
file(REMOVE_RECURSE "${saves}/Save Game.tmp")
file(READ ${saves}/PlayA.sav kept)
if(NOT blocked MATCHES "Failed to create Writer for 'Save_Games.Save Game.tmp'[^\n]*Save Aborted" OR NOT kept STREQUAL saved)
  message(FATAL_ERROR "a save without its temporary file did not fail as it should:\n${blocked}")
endif()
play(1 missing "Save_Games\\none.lvl" --play 0)
