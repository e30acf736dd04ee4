# Lists a fixture game set that must not load with "qvtool gameset": the
# status is not 0 and the error names the block. Laid out as for
# Gameset_Test.cmake.
#   cmake -DQVTOOL=... -DPACK=... -DGAME_SET=... -DBLOCK=... -DWORK=... -P Gameset_Invalid_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY "${WORK}/saved/Quellvane Game Set")
file(COPY ${PACK} DESTINATION ${WORK})
file(COPY ${GAME_SET} DESTINATION "${WORK}/saved/Quellvane Game Set")
get_filename_component(name ${GAME_SET} NAME)
execute_process(COMMAND ${QVTOOL} gameset --data ${WORK} "Quellvane Game Set\\${name}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(FIND "${errors}" "\"${BLOCK}\"" named)
if(status EQUAL 0 OR named EQUAL -1)
  message(FATAL_ERROR "status ${status}, errors:\n${errors}\nexpected a failure naming \"${BLOCK}\"")
endif()
