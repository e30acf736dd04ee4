# A level whose landscape names a map that is not there: "qvtool level"
# ends with a non-zero status and the map loader's message.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Missing_Map_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})
file(WRITE ${WORK}/data.pmp/Levels/Lost.lvl
     "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n\n"
     "LEVEL 1 \"Skirmish\"\n    LANDSCAPE 2\n        MAP \"Maps\\Lost\\Lost.scn\"\n    END_LANDSCAPE 2\n"
     "END_LEVEL 1\n")

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Levels\\Lost.lvl" --tiles
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0)
  message(FATAL_ERROR "a level on a missing map loaded: ${output}${errors}")
endif()
string(FIND "${errors}" "level: failed to open file \"Maps\\Lost\\Lost.scn\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "no loader's message: ${output}${errors}")
endif()
