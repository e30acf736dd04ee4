# Draws the client's last frame of a walk with "qvtool move --png" on the
# demo map: the walker's model stands on the ground, so the picture differs
# from the bare map seen from the same camera; the game set loads whole,
# its language first. Sizes from 1 to 8192 pixels
# a side are taken; 0, 8193 and a size without a picture are refused.
#   cmake -DQVTOOL=... -DWORK=... -P Move_Picture_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run out_status out_output)
  execute_process(COMMAND ${QVTOOL} ${ARGN} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_output} "${output}${errors}" PARENT_SCOPE)
endfunction()

# Three Peasants walking on the grass east of the Manor's place.
run(status output move --map Meadowmere --units 3 --from 70,52 --to 80,52 --seconds 2 --size 320x240 --png walk.png)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/walk.png)
  message(FATAL_ERROR "move --png: status ${status}: ${output}")
endif()
# The demo's game set loads whole, with the language its lines name.
if(output MATCHES "does not read")
  message(FATAL_ERROR "move left part of the game set out: ${output}")
endif()
if(NOT output MATCHES "\ncamera ([-0-9.e+]+) ([-0-9.e+]+) ([-0-9.e+]+) look ([-0-9.e+]+) ([-0-9.e+]+) ([-0-9.e+]+)\n")
  message(FATAL_ERROR "move --png printed no camera: ${output}")
endif()
run(status output worldview --map Meadowmere --size 320x240 --png bare.png
    --camera "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3}" --look "${CMAKE_MATCH_4},${CMAKE_MATCH_5},${CMAKE_MATCH_6}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "worldview: status ${status}: ${output}")
endif()
file(SHA256 ${WORK}/walk.png walk_hash)
file(SHA256 ${WORK}/bare.png bare_hash)
if(walk_hash STREQUAL bare_hash)
  message(FATAL_ERROR "the walker changed nothing in the picture")
endif()

run(status output move --map Meadowmere --seconds 0.5 --size 1x1 --png one.png)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/one.png)
  message(FATAL_ERROR "move --size 1x1: status ${status}: ${output}")
endif()
foreach(bad "--size;0x240;--png;zero.png" "--size;320x8193;--png;tall.png" "--size;320x240")
  run(status output move --map Meadowmere --seconds 0.5 ${bad})
  if(NOT status EQUAL 2 OR EXISTS ${WORK}/zero.png OR EXISTS ${WORK}/tall.png)
    message(FATAL_ERROR "move ${bad}: status ${status}: ${output}")
  endif()
endforeach()
