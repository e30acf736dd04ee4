# Plays the drill-yard level over the demo data: the Manor makes a Peasant
# and the Barracks an Archer, each paid for by the player, the Barracks
# sharpens its spears first, and an Archer's arrows fly at a Wolf until it
# dies. The demo data is copied so that the saves stay out of the build's
# data folder; the level goes where saved games are found.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DFIXTURE=.../drill_yard.lvl -DWORK=... -P Drill_Yard_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
file(COPY_FILE ${FIXTURE} "${WORK}/saved/Save_Games/Drill Yard.lvl")

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Drill Yard.lvl" --play 150 --events --save D
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/D.sav saved)
if(NOT saved MATCHES "\n *PLAYER 11 [^\n]*\n(.*)\n *END_PLAYER 11 ")
  message(FATAL_ERROR "D.sav has no human player:\n${saved}")
endif()
set(human "${CMAKE_MATCH_1}")

# Each building's spawn task ends with its unit out in front of it, and
# in no building once it has walked off to the building's gathering place.
foreach(made "100;Peasant" "101;Archer")
  list(GET made 0 building)
  list(GET made 1 unit)
  if(NOT output MATCHES "\ntask ${building} \"Train\" Spawn terminated\n")
    message(FATAL_ERROR "the spawn task of ${building} did not end:\n${output}")
  endif()
  if(NOT human MATCHES "\n *CHARACTER [0-9]+ \"${unit}\" \n" OR human MATCHES "CONTAINING_BUILDING ${building} ")
    message(FATAL_ERROR "no ${unit} came out of ${building}:\n${human}")
  endif()
endforeach()
# The upgrade ran its course before the Archer's training began.
string(FIND "${output}" "\ntask 101 \"Sharpening Spears\" Upgrade terminated\n" upgraded)
string(FIND "${output}" "\ntask 101 \"Train\" Spawn active\n" training)
if(upgraded EQUAL -1 OR training LESS upgraded)
  message(FATAL_ERROR "the upgrade did not end before the training began:\n${output}")
endif()
if(NOT human MATCHES "\n *ITEM \"light infantry weapon upgrade\" 1\\. \n")
  message(FATAL_ERROR "the spears were not sharpened:\n${human}")
endif()
# Paid once each: a Peasant 50 food, an Archer 30 wood and 20 gold.
foreach(stock "food;50" "wood;70" "gold;80" "stone;100")
  list(GET stock 0 name)
  list(GET stock 1 left)
  if(NOT human MATCHES "\n *ITEM \"${name}\" ${left}\\. \n")
    message(FATAL_ERROR "the player's ${name} is not ${left}:\n${human}")
  endif()
endforeach()

# The arrows fly a Missile Flight each, and the fourth slays the Wolf.
string(REGEX MATCHALL "\ntask [0-9]+ \"Missile Flight\" Missile active\n" flights "${output}")
list(LENGTH flights flight_count)
if(flight_count LESS 4 OR NOT output MATCHES "\nevent [0-9.]+ 140 \"Die\"\n")
  message(FATAL_ERROR "${flight_count} arrows flew and the Wolf did not die:\n${output}")
endif()

# Saved with an arrow in the air, the level goes on from the save as it did
# unsaved: the arrow's flight ends and the Wolf dies at the same time.
if(NOT output MATCHES "\nevent ([0-9.]+) 140 \"Die\"\n")
  message(FATAL_ERROR "no time of the Wolf's death:\n${output}")
endif()
set(death "${CMAKE_MATCH_1}")
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Drill Yard.lvl" --play 12 --save A
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE ignored ERROR_VARIABLE errors)
file(READ ${WORK}/saved/Save_Games/A.sav saved)
if(NOT status EQUAL 0 OR NOT saved MATCHES "\n *MISSILE ([0-9]+) \"Arrow\" \n[^\n]*\n")
  message(FATAL_ERROR "no arrow in flight at tick 12: status ${status}: ${errors}\n${saved}")
endif()
set(arrow "${CMAKE_MATCH_1}")
if(NOT saved MATCHES "\n *TASK \"Missile Flight\" \n")
  message(FATAL_ERROR "the arrow's flight was not saved:\n${saved}")
endif()
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\A.sav" --play 60 --events
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE resumed ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT resumed MATCHES "\ntask ${arrow} \"Missile Flight\" Missile terminated\n"
   OR NOT resumed MATCHES "\nevent ${death} 140 \"Die\"\n")
  message(FATAL_ERROR "the saved arrow did not fly on, or the Wolf died at another time than ${death}: "
                      "status ${status}: ${errors}\n${resumed}")
endif()
