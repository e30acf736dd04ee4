# Runs "qvtool modelview" headless on a demo entity's walk at two times:
# status 0, a PNG of two 256 x 256 panels side by side, and each panel
# partly covered by the model (neither empty nor one colour). A model that
# does not load gives status 1.
#   cmake -DQVTOOL=... -DWORK=... -P Modelview_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${QVTOOL} modelview "Quellvane Game Set\\Characters\\Peasant\\Move.Anim3" --t 0,250
                        --png two.png
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "modelview: status ${status}: ${output}${errors}")
endif()
# The header chunk's width and height, big-endian, right after the
# signature and the chunk's length and type.
file(READ ${WORK}/two.png header OFFSET 16 LIMIT 8 HEX)
if(NOT header STREQUAL "0000020000000100")
  message(FATAL_ERROR "modelview: two.png is not 512 x 256 (${header})")
endif()
if(NOT output MATCHES "^panel 1 t 0: ([0-9]+) of 65536 pixels drawn\npanel 2 t 250: ([0-9]+) of 65536 pixels drawn\n$")
  message(FATAL_ERROR "modelview printed: ${output}")
endif()
foreach(covered ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  if(covered LESS 1000 OR covered GREATER 60000)
    message(FATAL_ERROR "modelview: a panel has ${covered} of 65536 pixels of the model: ${output}")
  endif()
endforeach()

execute_process(COMMAND ${QVTOOL} modelview "Quellvane Game Set\\Nowhere.Anim3" WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "NOWHERE.ANIM3")
  message(FATAL_ERROR "a missing model gave status ${status}: ${errors}")
endif()

# The picture's width is capped at 4096 pixels and its panels at 16.
set(model "Quellvane Game Set\\Characters\\Wolf\\Idle.Anim3")
set(sixteen 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15)
foreach(case "256x1;${sixteen};0" "257x1;${sixteen};2" "1x1;${sixteen},16;2" "4096x1;0;0" "4097x1;0;2"
             "0x1;0;2" "1x0;0;2")
  list(GET case 0 size)
  list(GET case 1 times)
  list(GET case 2 expected)
  execute_process(COMMAND ${QVTOOL} modelview ${model} --size ${size} --t ${times} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "modelview --size ${size} --t ${times}: status ${status}, not ${expected}: ${errors}")
  endif()
endforeach()
