# Runs the fixture's orders with "qvtool script": three face-towards tasks,
# their cyclic twin and an order without tasks trace each step of their
# lives in order, and the queue saves what is left. Owned by a player, the
# mirrored order tells the player's client that it was queued and that it
# ended, the other order nothing. An unknown order name runs nothing and
# fails.
#   cmake -DQVTOOL=... -DFIXTURE=... -DEXPECTED=... -DWORK=... -P Order_Script_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
set(root "Quellvane Game Set\\Order_Runs.gsf")

set(log "")
foreach(run "Turn Three@--seconds@1" "Turn Round@--seconds@1" "Stand@--seconds@1" "Turn Three@--save"
            "Turn Three@--seconds@1@--player@--messages" "Stand@--seconds@1@--player@--messages")
  string(REPLACE "@" ";" arguments "${run}")
  list(POP_FRONT arguments order)
  execute_process(COMMAND ${QVTOOL} script --data ${WORK} ${root} --order ${order} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${order}: status ${status}: ${errors}")
  endif()
  string(APPEND log "${output}")
endforeach()
file(READ ${EXPECTED} expected)
if(NOT log STREQUAL expected)
  message(FATAL_ERROR "log:\n${log}\nexpected:\n${expected}")
endif()

execute_process(COMMAND ${QVTOOL} script --data ${WORK} ${root} --order Nowhere --seconds 1
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT output STREQUAL "" OR NOT errors MATCHES "no order \"Nowhere\"")
  message(FATAL_ERROR "unknown order: status ${status}: ${output}${errors}")
endif()
