# Plays the rival-watch level with the computer players' doings listed: the
# computer player's Spearman that goes for an enemy Manor is one attack,
# however many ticks it lasts; its Spearman that goes for a tree of a player
# it is at peace with is none, and so is the human player's Spearman.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DFIXTURE=.../rival_watch.lvl -DWORK=... -P Rival_Watch_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
file(COPY_FILE ${FIXTURE} "${WORK}/saved/Save_Games/Rival Watch.lvl")

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Rival Watch.lvl" --play 20 --ai
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
string(REGEX MATCHALL "\nai [^\n]*" lines "${output}")
string(JOIN "" listed ${lines})
if(NOT listed MATCHES "^\nai [0-9.]+ 12 attack 200 100 \"Manor\"\nai 12 totals orders 0 founded 0 trained 0 attacks 1$")
  message(FATAL_ERROR "not one attack of 200 on 100 and its total:\n${output}")
endif()
