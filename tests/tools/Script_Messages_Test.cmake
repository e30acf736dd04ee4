# What scripts tell the clients, through "qvtool script --player --messages":
# every message the actions queue, byte for byte, for a peasant owned by the
# script's player, a stone and a rival player; server-only aliases and
# associate categories, and diplomacy within one player, stay silent.
#   cmake -DQVTOOL=... -DFIXTURE=... -DEXPECTED=... -DWORK=... -P Script_Messages_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Script_Messages.gsf" --player --messages
                        --object Peasant --world-object Stone --world-object Rival --run "Tell Clients"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "log:\n${output}\nexpected:\n${expected}")
endif()

# A kind that makes no object of its own runs nothing.
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Script_Messages.gsf"
                        --world-object Guest --run "Tell Clients"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT output STREQUAL "" OR NOT errors MATCHES "\"Guest\" makes no object of its own")
  message(FATAL_ERROR "no object of its own: status ${status}: ${output}${errors}")
endif()
