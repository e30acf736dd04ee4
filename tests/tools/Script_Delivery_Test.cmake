# Runs the fixture's deliveries with "qvtool script" on a barn and two
# peasants: the log and the items are the expected ones, line for line. An
# entity blueprint name the game set lacks runs nothing and is named.
#   cmake -DQVTOOL=... -DFIXTURE=... -DEXPECTED=... -DWORK=... -P Script_Delivery_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
set(root "Quellvane Game Set\\Deliveries.gsf")

execute_process(COMMAND ${QVTOOL} script --data ${WORK} ${root} --object Barn --object peasant --object Peasant
                        --run Deliver
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "status ${status}, errors:\n${errors}\nlog:\n${output}\nexpected:\n${expected}")
endif()

execute_process(COMMAND ${QVTOOL} script --data ${WORK} ${root} --object Barn --object Nowhere --run Deliver
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT output STREQUAL "" OR NOT errors MATCHES "no entity blueprint \"Nowhere\"")
  message(FATAL_ERROR "unknown blueprint: status ${status}: ${output}${errors}")
endif()
