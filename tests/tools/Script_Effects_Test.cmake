# The five effect actions under "qvtool script --player --messages
# --client": each message as sent, whether the replica read it, and the
# effect the client's presentation showed or stopped for it.
#   cmake -DQVTOOL=... -DQVGEN=... -DFIXTURE=... -DMODELS=... -DEXPECTED=... -DWORK=... -P Script_Effects_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/models)
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/data.pmp)
file(COPY ${MODELS} DESTINATION ${WORK}/models)
execute_process(COMMAND ${QVGEN} model ${WORK}/models ${WORK}/data.pmp RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qvgen model: status ${status}: ${errors}")
endif()
execute_process(COMMAND ${QVTOOL} script --data ${WORK} "Quellvane Game Set\\Effects.gsf" --player --messages
                        --client --object Peasant --world-object Stone --run "Show Effects"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "status ${status}: ${errors}")
endif()
if(errors MATCHES "model not loaded: \"Quellvane Game Set\\\\Effects")
  message(FATAL_ERROR "an effect model did not load:\n${errors}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "log:\n${output}\nexpected:\n${expected}")
endif()
