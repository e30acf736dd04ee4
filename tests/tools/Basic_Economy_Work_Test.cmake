# Plays the demo's tutorial level long enough for its queued work to show:
# the Peasant on the Farm Foundation raises it into a Farm of the human
# player, the Spearman and the Wolf fight until one of them is gone, and
# the Peasants gather into their hands. The demo data is copied so that the
# saves stay out of the build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Basic_Economy_Work_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Basic Economy.lvl" --play 900 --save A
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
# The Peasant at the Food Sack holds a full load of its food.
if(NOT saved MATCHES "\n *ITEM \"carried food\" 10\\. \n")
  message(FATAL_ERROR "no Peasant carries the Food Sack's food:\n${saved}")
endif()
