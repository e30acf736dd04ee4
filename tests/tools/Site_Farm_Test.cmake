# Plays the demo's "Advanced Military" level, where a Peasant of the human
# player starts with a build order onto the player's own Farm Site: the
# saved game holds the human player's Farm where the site stood, and the
# site is gone. The demo data is copied so that the save stays out of the
# build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Site_Farm_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Advanced Military.lvl" --play 900 --save site
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
if(errors MATCHES "building site")
  message(FATAL_ERROR "the site's foundation was refused:\n${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/site.sav save)
string(REGEX MATCH "\n    PLAYER 11 .*\n    END_PLAYER 11" human "${save}")
if(NOT human MATCHES "BUILDING [0-9]+ \"Farm\" *\n *POSITION 95\\.? 10\\.? 75\\.? ")
  message(FATAL_ERROR "the human player has no Farm where the site stood:\n${human}")
endif()
if(human MATCHES "BUILDING_MARKER 118 ")
  message(FATAL_ERROR "the built site is still there:\n${human}")
endif()
