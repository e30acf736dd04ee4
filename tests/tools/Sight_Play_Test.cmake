# Plays a level where a scout of one side stands within sight of a tower of
# the other: the tower hears once that it is seen, however many ticks pass,
# and a save of the game loaded and played on does not tell it again.
#   cmake -DQVTOOL=... -DFIXTURE=.../tests/fixtures/sight -DWORK=... -P Sight_Play_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})
file(COPY_FILE ${FIXTURE}/Save_Games/sight.lvl ${WORK}/saved/Save_Games/sight.lvl)
set(saves ${WORK}/saved/Save_Games)

function(play)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${ARGN} TIMEOUT 120
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
endfunction()

function(expect_seen_once save)
  file(READ ${saves}/${save} saved)
  string(REGEX MATCHALL "ITEM \"times seen\" [0-9.]+" seen "${saved}")
  if(NOT seen STREQUAL "ITEM \"times seen\" 1.")
    message(FATAL_ERROR "${save}: the tower was seen as ${seen}:\n${saved}")
  endif()
  if(saved MATCHES "times lost")
    message(FATAL_ERROR "${save}: the tower was lost from sight:\n${saved}")
  endif()
endfunction()

play("Save_Games\\sight.lvl" --play 9 --save A)
expect_seen_once(A.sav)
play("Save_Games\\A.sav" --play 9 --save B)
expect_seen_once(B.sav)
