# A map whose sides its terrain file cannot hold: "qvtool mapinfo" and
# "qvtool level" refuse it with a message naming the scenario, status 1,
# without allocating its tiles.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Huge_Map_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})
file(WRITE ${WORK}/data.pmp/Maps/Huge/Huge.scn
     "SCENARIO_VERSION 3\nSCENARIO_DIMENSIONS 32767 32767\nSCENARIO_EDGE_WIDTH 0\n"
     "SCENARIO_TERRAIN \"Maps\\Huge\\Huge.ter\"\n")
file(WRITE ${WORK}/data.pmp/Maps/Huge/Huge.ter "X 0 Z 0 GROUP [Grass] ID 1 ROT 0 FLIP1 0 FLIP2 0\n")
file(WRITE ${WORK}/data.pmp/Levels/Huge.lvl
     "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n\n"
     "LEVEL 1 \"Skirmish\"\n    LANDSCAPE 2\n        MAP \"Maps\\Huge\\Huge.scn\"\n    END_LANDSCAPE 2\n"
     "END_LEVEL 1\n")

foreach(command "mapinfo;Maps\\Huge\\Huge.scn" "level;Levels\\Huge.lvl")
  execute_process(COMMAND ${QVTOOL} ${command} --data ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "${command}: status ${status}: ${output}${errors}")
  endif()
  string(FIND "${output}${errors}" "scenario \"Maps\\Huge\\Huge.scn\" of 32767 x 32767 tiles cannot be loaded" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${command}: the scenario is not named: ${output}${errors}")
  endif()
endforeach()
