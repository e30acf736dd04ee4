# Plays the demo's tutorial level long enough for its queued work to show:
# the working Peasant on the Farm Foundation raises it into a Farm of the
# human player, the Spearman and the Wolf fight until one of them is gone,
# and the gathering Peasants hand in loads of all four resources. The demo
# data is copied so that the saves stay out of the build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Basic_Economy_Work_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Basic Economy.lvl" --play 900 --client --save A
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/A.sav saved)

# The human player's block, up to its end.
if(NOT saved MATCHES "\n *PLAYER 11 [^\n]*\n(.*)\n *END_PLAYER 11 ")
  message(FATAL_ERROR "A.sav has no human player:\n${saved}")
endif()
set(human "${CMAKE_MATCH_1}")
if(NOT human MATCHES "\n *BUILDING 130 \"Farm\" \n")
  message(FATAL_ERROR "no Farm of the human player stands where its foundation was:\n${human}")
endif()
if(saved MATCHES "\"Farm Foundation\"")
  message(FATAL_ERROR "the Farm Foundation is still there:\n${saved}")
endif()
# The raised Farm unlocks the next level, which sends every player its user
# state: the profile keeps the human player's.
file(GLOB user_states ${WORK}/saved/Users/*.igu)
list(LENGTH user_states kept)
if(NOT kept EQUAL 1)
  message(FATAL_ERROR "${kept} user states kept after the Farm was raised:\n${output}${errors}")
endif()
# One of the two fighters lies dead, the other one stands.
set(standing 0)
foreach(fighter "CHARACTER 120 \"Spearman\"" "CHARACTER 140 \"Wolf\"")
  if(saved MATCHES "\n *${fighter} \n")
    math(EXPR standing "${standing} + 1")
  endif()
endforeach()
if(NOT standing EQUAL 1)
  message(FATAL_ERROR "${standing} of the Spearman and the Wolf stand after their fight:\n${saved}")
endif()
# The gathering Peasants hand their loads in again and again: each of the
# player's stocks has grown by more than one load of ten.
foreach(stock "food;110" "wood;210" "gold;110" "stone;110")
  list(GET stock 0 name)
  list(GET stock 1 start)
  if(NOT human MATCHES "\n        ITEM \"${name}\" ([0-9]+)\\. \n" OR NOT CMAKE_MATCH_1 GREATER ${start})
    message(FATAL_ERROR "the player's ${name} did not grow past ${start}:\n${human}")
  endif()
endforeach()
# A sack is spent when it is empty: its four loads of food, no more.
if(NOT human MATCHES "\n        ITEM \"food\" 140\\. \n")
  message(FATAL_ERROR "the Food Sack did not give its four loads:\n${human}")
endif()
# None of that work is the player's: the client reads no objective shown
# met or opened (messages 138 and 137), and no wood counts as the player's
# gathering.
if("${output}${errors}" MATCHES "(message|client plays) 13[78][ \n]")
  message(FATAL_ERROR "the level's own work met an objective:\n${output}${errors}")
endif()
if(human MATCHES "\n *ITEM \"wood gathered\" [1-9]")
  message(FATAL_ERROR "the level's own Peasants' wood counted as gathered by the player:\n${human}")
endif()

# A server ticked without a client runs the same world: the gathering
# Peasants hand loads in there too.
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Basic Economy.lvl" --ticks 300 --save T
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level --ticks: status ${status}: ${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/T.sav ticked)
if(NOT ticked MATCHES "\n *PLAYER 11 [^\n]*\n(.*)\n *END_PLAYER 11 ")
  message(FATAL_ERROR "T.sav has no human player:\n${ticked}")
endif()
set(human "${CMAKE_MATCH_1}")
set(grown 0)
foreach(stock "food;100" "wood;200" "gold;100" "stone;100")
  list(GET stock 0 name)
  list(GET stock 1 start)
  if(human MATCHES "\n        ITEM \"${name}\" ([0-9]+)\\. \n" AND CMAKE_MATCH_1 GREATER ${start})
    math(EXPR grown "${grown} + 1")
  endif()
endforeach()
if(grown LESS 2)
  message(FATAL_ERROR "after 300 ticks without a client ${grown} of the player's stocks grew:\n${human}")
endif()

# A foundation the player lays with the three Peasants selected (message
# 20 at (62.5, 42.5)) keeps them on a Build order for it while they walk
# there and build (three seconds: by six they have raised it).
execute_process(COMMAND ${QVTOOL} gameset --data ${WORK} "Quellvane Game Set\\Demo.gsf"
                RESULT_VARIABLE status OUTPUT_VARIABLE blueprints ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT blueprints MATCHES "\n *([0-9]+) BUILDING \"Farm Foundation\"\n")
  message(FATAL_ERROR "gameset: status ${status}: no Farm Foundation:\n${blueprints}${errors}")
endif()
set(foundation ${CMAKE_MATCH_1})
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Basic Economy.lvl"
                        --request 11 11 20 ${foundation} x:00007a42 0 x:00002a42 0 0 0 0 x:00 x:00 3 101 102 103
                        --ticks 15 --save B
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level --request: status ${status}: ${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/B.sav placed)
# The level's own foundation is 130; the laid one is new.
string(REGEX MATCHALL "\n *BUILDING [0-9]+ \"Farm Foundation\" \n" foundations "${placed}")
list(FILTER foundations EXCLUDE REGEX "BUILDING 130 ")
list(LENGTH foundations laid_count)
if(NOT laid_count EQUAL 1)
  message(FATAL_ERROR "no foundation was laid:\n${output}${errors}")
endif()
string(REGEX REPLACE ".*BUILDING ([0-9]+) .*" "\\1" laid "${foundations}")
string(REGEX MATCHALL "ORDER \"Build\" \n *PROCESS_STATE 1 \n *CYCLED 0 \n *ORDER_ID [0-9]+ \n *UNIQUE_TASK_ID [0-9]+ \n *TASK \"Build\" \n *TARGET ${laid} \n" building "${placed}")
list(LENGTH building builders)
if(NOT builders EQUAL 3)
  message(FATAL_ERROR "${builders} Peasants work on the foundation ${laid}:\n${placed}")
endif()
