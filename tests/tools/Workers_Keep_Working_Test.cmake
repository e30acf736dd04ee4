# Plays Basic Economy with the player's commands sent by the in-process
# client (`--at T --request`): workers told to work keep at it.
# - A Peasant trained at the Manor walks out to the Manor's gathering place
#   and is then in no building.
# - Seven Peasants, the trained one among them, sent to one tree raise the
#   player's wood over 300 s of game time, the trained one delivering too.
# - Three Peasants laying a Farm end their Build orders once it stands.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Workers_Keep_Working_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)

execute_process(COMMAND ${QVTOOL} gameset --data ${WORK} "Quellvane Game Set\\Demo.gsf"
                RESULT_VARIABLE status OUTPUT_VARIABLE blueprints ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gameset: status ${status}:\n${errors}")
endif()
foreach(wanted "COMMAND;Spawn Peasant;spawn_command" "ORDER;Spawn Peasant;spawn_order" "CHARACTER;Peasant;peasant"
               "COMMAND;Gather;gather_command" "ORDER;Gather;gather_order" "BUILDING;Farm Foundation;foundation")
  list(GET wanted 0 kind)
  list(GET wanted 1 name)
  list(GET wanted 2 variable)
  if(NOT blueprints MATCHES "\n *([0-9]+) ${kind} \"${name}\"\n")
    message(FATAL_ERROR "the game set has no ${kind} \"${name}\":\n${blueprints}")
  endif()
  set(${variable} ${CMAKE_MATCH_1})
endforeach()

# Message 3 from the player (11) to itself: mode, default attack, skip a
# repeated move, repeat, right click; the order's parameters (order, target,
# blueprint, destination, facing); the command; the units.
set(train 11 11 3 1 x:00 x:00 1 x:00 ${spawn_order} -1 ${peasant} 0 0 0 0 ${spawn_command} 1 100)
# The first object the game makes after the level's own.
set(trained 5167)

# The trained Peasant has walked out of the Manor and stands in no building.
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Basic Economy.lvl" --play 100
                        --request ${train} --save Out
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output MATCHES "\ntask ${trained} \"Move\" Move terminated\n")
  message(FATAL_ERROR "level (train): status ${status}, no Peasant ${trained} walked out:\n${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/Out.sav out)
if(NOT out MATCHES "\n *CHARACTER ${trained} \"Peasant\" \n(.*)\n *END_CHARACTER ${trained} ")
  message(FATAL_ERROR "no trained Peasant saved:\n${out}")
endif()
if(CMAKE_MATCH_1 MATCHES "CONTAINING_BUILDING")
  message(FATAL_ERROR "the Peasant that walked out is saved as inside a building:\n${CMAKE_MATCH_1}")
endif()

# Seven on the tree 111 from tick 80, once the trained one is out, for 1580
# ticks of 0.2 s: more than 300 s of their work.
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Basic Economy.lvl" --play 1660
                        --request ${train}
                        --at 80 --request 11 11 3 0 x:00 x:00 1 x:01 ${gather_order} 111 -1 0 0 0 0 ${gather_command}
                                          7 101 102 103 104 105 106 ${trained}
                        --save Tree
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level (tree): status ${status}: ${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/Tree.sav tree)
if(NOT tree MATCHES "\n *PLAYER 11 [^\n]*\n(.*)\n *END_PLAYER 11 ")
  message(FATAL_ERROR "Tree.sav has no human player:\n${tree}")
endif()
set(human "${CMAKE_MATCH_1}")
# A load of ten each, seven Peasants, a trip of well under 30 s: far more
# than 500 wood. The level starts with 200 and a Peasant costs none.
if(NOT human MATCHES "\n        ITEM \"wood\" ([0-9]+)\\. \n" OR CMAKE_MATCH_1 LESS 700)
  message(FATAL_ERROR "seven Peasants on one tree brought the stock to ${CMAKE_MATCH_1} wood:\n${human}")
endif()
string(REGEX MATCHALL "task ${trained} \"Deliver\" Object Reference terminated" delivered "${output}")
list(LENGTH delivered loads)
if(loads LESS 5)
  message(FATAL_ERROR "the trained Peasant delivered ${loads} loads:\n${output}")
endif()
string(REGEX MATCHALL "\n *ORDER \"Gather\" " gathering "${human}")
list(LENGTH gathering workers)
if(NOT workers EQUAL 7)
  message(FATAL_ERROR "${workers} of the seven Peasants still gather:\n${human}")
endif()

# A Farm laid at (62.5, 42.5) by three Peasants: once it stands none of
# them keeps a Build order.
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Basic Economy.lvl" --play 300
                        --request 11 11 20 ${foundation} x:00007a42 0 x:00002a42 0 0 0 0 x:00 x:00 3 101 102 103
                        --save Farm
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level (farm): status ${status}: ${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/Farm.sav farm)
string(REGEX MATCHALL "\n *BUILDING [0-9]+ \"Farm\" \n" farms "${farm}")
list(LENGTH farms farm_count)
if(NOT farm_count EQUAL 2)
  message(FATAL_ERROR "the laid Farm does not stand beside the level's own:\n${farm}")
endif()
if(farm MATCHES "ORDER \"Build\"")
  message(FATAL_ERROR "a Peasant keeps building a finished Farm:\n${farm}")
endif()
