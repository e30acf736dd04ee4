# Lists a fixture game set with "qvtool gameset": it must load, and the
# output must hold the expected text as one piece. The fixture file lies in
# the saved area beside a copy of the demo's pack, which gives the load its
# fallback model.
#   cmake -DQVTOOL=... -DPACK=... -DGAME_SET=... -DEXPECTED=... -DWORK=... -P Gameset_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY "${WORK}/saved/Quellvane Game Set")
file(COPY ${PACK} DESTINATION ${WORK})
file(COPY ${GAME_SET} DESTINATION "${WORK}/saved/Quellvane Game Set")
get_filename_component(name ${GAME_SET} NAME)
execute_process(COMMAND ${QVTOOL} gameset --data ${WORK} "Quellvane Game Set\\${name}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(READ ${EXPECTED} expected)
string(FIND "${output}" "${expected}" found)
if(NOT status EQUAL 0 OR found EQUAL -1)
  message(FATAL_ERROR "status ${status}, errors:\n${errors}\noutput:\n${output}\nexpected within:\n${expected}")
endif()
