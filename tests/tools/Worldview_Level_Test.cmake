# Runs "qvtool worldview --level" headless on the demo level Basic Economy:
# the client's replicas are listed and drawn over the map, the land no
# replica of the player sees is darker than with --reveal, and a missing
# level fails naming it without a picture.
#   cmake -DQVTOOL=... -DWORK=... -P Worldview_Level_Test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Png_Pixel.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(level "Save_Games\\Basic Economy.lvl")

function(worldview png out)
  execute_process(COMMAND ${QVTOOL} worldview --size 320x240 --png ${png} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/${png})
    message(FATAL_ERROR "worldview ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# The sum of red, green and blue over every step-th pixel of a rectangle.
function(region_sum file x0 y0 x1 y1 step out)
  set(sum 0)
  math(EXPR last_x "${x1} - 1")
  math(EXPR last_y "${y1} - 1")
  foreach(y RANGE ${y0} ${last_y} ${step})
    foreach(x RANGE ${x0} ${last_x} ${step})
      png_pixel(${WORK}/${file} ${x} ${y} colour)
      foreach(at 0 2 4)
        string(SUBSTRING ${colour} ${at} 2 byte)
        math(EXPR sum "${sum} + 0x${byte}")
      endforeach()
    endforeach()
  endforeach()
  set(${out} ${sum} PARENT_SCOPE)
endfunction()

worldview(level.png output --level ${level} --ticks 5 --objects)
foreach(line "replica 100 building \"Manor\" 60 60 drawn"
             "replica 101 character \"Peasant\" 77.5 52.5 drawn"
             "replica 102 character \"Peasant\" 77.5 60 drawn"
             "replica 103 character \"Peasant\" 77.5 67.5 drawn")
  string(FIND "${output}" "${line}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the level did not list \"${line}\": ${output}")
  endif()
endforeach()
if(NOT output MATCHES "\ncamera ([-0-9.e+]+) ([-0-9.e+]+) ([-0-9.e+]+) look ([-0-9.e+]+) ([-0-9.e+]+) ([-0-9.e+]+)\n")
  message(FATAL_ERROR "the level printed no camera: ${output}")
endif()
set(camera "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3}")
set(look "${CMAKE_MATCH_4},${CMAKE_MATCH_5},${CMAKE_MATCH_6}")

# Revealed, the level differs from the bare map from the same camera only
# by what stands on it.
worldview(revealed.png output --level ${level} --reveal)
worldview(bare.png output --map Meadowmere --camera ${camera} --look ${look})
file(SHA256 ${WORK}/revealed.png revealed_hash)
file(SHA256 ${WORK}/bare.png bare_hash)
if(revealed_hash STREQUAL bare_hash)
  message(FATAL_ERROR "the level's replicas changed nothing in the picture")
endif()

# The far land, beyond every sight disc, is darker in the fog of war.
region_sum(level.png 0 0 320 40 8 fogged)
region_sum(revealed.png 0 0 320 40 8 clear)
if(NOT fogged LESS clear)
  message(FATAL_ERROR "unseen land (${fogged}) is not darker than revealed land (${clear})")
endif()

execute_process(COMMAND ${QVTOOL} worldview --level "Save_Games\\Nowhere.lvl" --png missing.png
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR EXISTS ${WORK}/missing.png OR NOT errors MATCHES "Nowhere.lvl")
  message(FATAL_ERROR "a missing level: status ${status}: ${output}${errors}")
endif()
