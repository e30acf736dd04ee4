# Runs qvtool scenedemo headless with its overlay and with --plain: the
# overlay run names the indicator and each schematic it shows, the plain run
# names none, and the two pictures differ.
#   cmake -DQVTOOL=... -DWORK=... -P Scenedemo_Overlay_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_scenedemo png out)
  execute_process(COMMAND ${QVTOOL} scenedemo --size 400x300 --frames 3 --png ${png} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR errors MATCHES "warning")
    message(FATAL_ERROR "scenedemo ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

run_scenedemo(overlay.png shown)
run_scenedemo(plain.png plain --plain)
foreach(line "indicator \"Formation Banner\"" "schematic ring" "schematic sphere" "schematic arrow")
  string(FIND "${shown}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "scenedemo did not print '${line}': ${shown}")
  endif()
endforeach()
if(plain MATCHES "indicator|schematic")
  message(FATAL_ERROR "scenedemo --plain showed an overlay: ${plain}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/overlay.png ${WORK}/plain.png RESULT_VARIABLE differ)
if(differ EQUAL 0)
  message(FATAL_ERROR "the overlay left the picture as it was without it")
endif()
