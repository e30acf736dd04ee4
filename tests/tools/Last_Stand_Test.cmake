# Plays the last-stand level over the demo data: in a game played to
# destroy the enemies, the player whose last unit falls is out and the
# level ends with the other one as its victor. Played for the Manor
# instead, the same fall ends nothing: the fallen Peasant's player has no
# Manor to lose. The demo data is copied so that the saves stay out of the
# build's data folder; the level goes where saved games are found.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DFIXTURE=.../last_stand.lvl -DWORK=... -P Last_Stand_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
file(READ ${FIXTURE} level)
file(WRITE "${WORK}/saved/Save_Games/Last Stand.lvl" "${level}")
string(REPLACE "ITEM \"Lose on Manor Destroyed\" 0" "ITEM \"Lose on Manor Destroyed\" 1" manor "${level}")
file(WRITE "${WORK}/saved/Save_Games/Manor Stand.lvl" "${manor}")

function(play name)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\${name}.lvl" --play 600 --save ${name}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${name}: status ${status}: ${output}${errors}")
  endif()
  file(READ "${WORK}/saved/Save_Games/${name}.sav" saved)
  # Fallen, it lies among the bodies until its time is up, then is gone.
  if(saved MATCHES "CHARACTER 200 \"Peasant\"" AND NOT saved MATCHES "\n *CORPSE_LIST [^\n]* 200 *\n")
    message(FATAL_ERROR "${name}: the Peasant was not felled by the Archer's arrows:\n${saved}")
  endif()
  if(NOT saved MATCHES "\n *PLAYER 12 [^\n]*\n(.*)\n *END_PLAYER 12 ")
    message(FATAL_ERROR "${name}: the save has no second player:\n${saved}")
  endif()
  set(second "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

play("Last Stand")
if(NOT output MATCHES "\nlevel ended after [0-9]+ ticks\n")
  message(FATAL_ERROR "the level played to destroy the enemies did not end with the last unit:\n${output}")
endif()
if(NOT second MATCHES "ITEM \"still in the game\" 0[.]? *\n")
  message(FATAL_ERROR "the player whose last unit fell is still in the game:\n${second}")
endif()
play("Manor Stand")
if(output MATCHES "level ended" OR second MATCHES "still in the game")
  message(FATAL_ERROR "the level played for the Manor put out a player who lost no Manor:\n${output}\n${second}")
endif()
