# Runs a drawing demo of qvtool ("enginedemo" or "scenedemo", given as DEMO)
# headless in a fresh folder, once plainly and once losing the device at
# frame 2: both must end with status 0 and write an 800 x 600 PNG, the two
# pictures must be the same, and the loss must be reported as lost, released
# and restored. With ENUMERATIONS set, each run must also write
# "enumerations.txt". DEMO_ARGS are given to both runs.
#   cmake -DQVTOOL=... -DDEMO=... -DWORK=... [-DENUMERATIONS=ON] [-DDEMO_ARGS=...] -P Demo_Loss_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_demo png)
  execute_process(COMMAND ${QVTOOL} ${DEMO} --size 800x600 --frames 5 --png ${png} ${DEMO_ARGS} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${DEMO} ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  if(ENUMERATIONS AND NOT EXISTS ${WORK}/enumerations.txt)
    message(FATAL_ERROR "${DEMO} ${ARGN}: no enumerations.txt")
  endif()
  file(REMOVE ${WORK}/enumerations.txt)
  # The header chunk's width and height, big-endian, right after the
  # signature and the chunk's length and type.
  file(READ ${WORK}/${png} header OFFSET 16 LIMIT 8 HEX)
  if(NOT header STREQUAL "0000032000000258")
    message(FATAL_ERROR "${DEMO} ${ARGN}: ${png} is not 800 x 600 (${header})")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run_demo(plain.png)
run_demo(loss.png --simulate-loss 2)
if(NOT output MATCHES "frame 2: lost\nframe 3: released\nframe 5: restored\n")
  message(FATAL_ERROR "${DEMO} --simulate-loss 2 reported: ${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/plain.png ${WORK}/loss.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the picture after a lost device differs from the plain one")
endif()
