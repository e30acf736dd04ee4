# A Warband army of three Spearmen whose saved order sends it 30 units
# east: the army has no legs of its own, so its members walk, each to a
# spot of its own at the destination, and the army's move ends once the
# last has arrived. The demo data is copied so that the save stays out of
# the build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DFIXTURE=... -DWORK=... -P Army_Walk_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
file(COPY_FILE ${FIXTURE} ${WORK}/saved/Save_Games/Army.lvl)
execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\Army.lvl" --play 400 --save walked
                WORKING_DIRECTORY ${WORK} TIMEOUT 240 RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level: status ${status}: ${output}${errors}")
endif()
if(NOT output MATCHES "\ntask 200 \"Move\" Move active\n(.*\n)?task 200 \"Move\" Move terminated\n")
  message(FATAL_ERROR "the army's move did not run and end:\n${output}${errors}")
endif()
file(READ ${WORK}/saved/Save_Games/walked.sav save)
set(spots "")
foreach(id 201 202 203)
  if(NOT save MATCHES "CHARACTER ${id} \"Spearman\" *\n *POSITION ([0-9.]+) [0-9.]+ ([0-9.]+) ")
    message(FATAL_ERROR "no Spearman ${id} in the save:\n${save}")
  endif()
  set(x ${CMAKE_MATCH_1})
  set(z ${CMAKE_MATCH_2})
  if(x LESS 65 OR x GREATER 76 OR z LESS 35 OR z GREATER 46)
    message(FATAL_ERROR "Spearman ${id} stands at ${x} ${z}, not at the destination 70 40")
  endif()
  list(FIND spots "${x} ${z}" shared)
  if(NOT shared EQUAL -1)
    message(FATAL_ERROR "Spearman ${id} shares the spot ${x} ${z}")
  endif()
  list(APPEND spots "${x} ${z}")
endforeach()
