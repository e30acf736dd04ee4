# Runs "qvtool scenedemo" headless, once plainly and once losing the device
# at frame 2: both must end with status 0 and write an 800 x 600 PNG, and
# the two pictures must be the same, the computed textures made again.
#   cmake -DQVTOOL=... -DWORK=... -P Scenedemo_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_demo png)
  execute_process(COMMAND ${QVTOOL} scenedemo --size 800x600 --frames 5 --png ${png} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scenedemo ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  # The header chunk's width and height, big-endian.
  file(READ ${WORK}/${png} header OFFSET 16 LIMIT 8 HEX)
  if(NOT header STREQUAL "0000032000000258")
    message(FATAL_ERROR "scenedemo ${ARGN}: ${png} is not 800 x 600 (${header})")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run_demo(plain.png)
run_demo(loss.png --simulate-loss 2)
if(NOT output MATCHES "frame 2: lost\nframe 3: released\nframe 5: restored\n")
  message(FATAL_ERROR "scenedemo --simulate-loss 2 reported: ${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/plain.png ${WORK}/loss.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the picture after a lost device differs from the plain one")
endif()
