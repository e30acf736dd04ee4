# Game flow, menu and interface actions under "qvtool script --player
# --messages": each change is told to the clients once, the menus to the
# script object's own player.
#   cmake -DQVTOOL=... -DFIXTURE=... -DEXPECTED=... -DWORK=... -P Script_Flow_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Flow.gsf" --player --messages
                        --object Peasant --run Flow
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "log:\n${output}\nexpected:\n${expected}")
endif()
