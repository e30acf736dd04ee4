# Loads each demo level for each of its human players with "qvtool
# worldview --player" and checks that the player's start camera, held
# inside the play area as the game's camera holds itself, shows the
# player's own Manor. Everything is revealed: only the camera decides.
#   cmake -DQVTOOL=... -DWORK=... -P Start_Camera_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# level name | human player | that player's Manor (network ids of the level)
set(cases
    "Basic Economy|11|100"
    "Basic Military|11|100"
    "Advanced Military|11|100"
    "2 Player Lakes|11|100"
    "2 Player Lakes|12|200"
    "3 Player Plateau|13|300"
    "4 Player Brenn's Cross|14|400")

set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 level)
  list(GET fields 1 player)
  list(GET fields 2 manor)
  execute_process(COMMAND ${QVTOOL} worldview --level "Save_Games\\${level}.lvl" --player ${player} --reveal --objects
                          --size 320x240 --png view.png
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${level}, player ${player}: status ${status}: ${output}${errors}")
  endif()
  if(NOT output MATCHES "\nreplica ${manor} building \"Manor\" [-0-9.]+ [-0-9.]+ drawn\n")
    string(REGEX MATCH "replica ${manor} [^\n]*" line "${output}")
    list(APPEND failures "${level}, player ${player}: ${line}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "start cameras that miss the player's Manor:\n${failures}")
endif()
