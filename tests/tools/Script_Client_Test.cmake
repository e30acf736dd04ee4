# What the process's client reads of what scripts tell it, through
# "qvtool script --player --messages --client": after each message line,
# whether the replica it goes to (or the client, for target 0) read it.
#   cmake -DQVTOOL=... -DFIXTURE=... -DEXPECTED=... -DWORK=... -P Script_Client_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Script_Messages.gsf" --player --messages
                        --client --object Peasant --world-object Stone --world-object Rival --run "Tell Clients"
                        --run "Show And Hide"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
if(output MATCHES "client cannot read")
  message(FATAL_ERROR "a message was not read:\n${output}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "log:\n${output}\nexpected:\n${expected}")
endif()
