# Draws each Manor of "2 Player Lakes" (blue and yellow) from far enough for
# its distant level of detail: the roof, in its player's colour, still
# covers it, where a roofless box would show no pixel of that colour.
#   cmake -DQVTOOL=... -DWORK=... -P Distant_Roof_Test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/Png_Pixel.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Camera, point looked at (the Manor), and the colour's test on a pixel's
# red, green and blue: the blue player's roof is blue above all, the yellow
# one's red and green well above its blue.
foreach(manor "blue;0,60,0;60,10,60" "yellow;200,60,200;260,10,260")
  list(GET manor 0 colour)
  list(GET manor 1 camera)
  list(GET manor 2 look)
  execute_process(COMMAND ${QVTOOL} worldview --level "Save_Games\\2 Player Lakes.lvl" --ticks 2 --reveal
                          --camera ${camera} --look ${look} --size 640x480 --png ${colour}.png
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/${colour}.png)
    message(FATAL_ERROR "worldview (${colour}): status ${status}: ${output}${errors}")
  endif()
  # The Manor stands in the middle of the 640 x 480 picture, its roof about
  # 40 pixels wide; every other pixel of that stretch is counted.
  set(roof 0)
  foreach(y RANGE 200 234 2)
    foreach(x RANGE 296 344 2)
      png_pixel(${WORK}/${colour}.png ${x} ${y} pixel)
      string(SUBSTRING ${pixel} 0 2 r)
      string(SUBSTRING ${pixel} 2 2 g)
      string(SUBSTRING ${pixel} 4 2 b)
      math(EXPR r "0x${r}")
      math(EXPR g "0x${g}")
      math(EXPR b "0x${b}")
      math(EXPR r40 "${r} + 40")
      math(EXPR g40 "${g} + 40")
      math(EXPR b60 "${b} + 60")
      if(colour STREQUAL "blue" AND b GREATER r40 AND b GREATER g40)
        math(EXPR roof "${roof} + 1")
      elseif(colour STREQUAL "yellow" AND r GREATER 140 AND g GREATER 140 AND r GREATER b60)
        math(EXPR roof "${roof} + 1")
      endif()
    endforeach()
  endforeach()
  if(roof LESS 20)
    message(FATAL_ERROR "the ${colour} Manor seen from afar shows ${roof} pixels of its roof (${WORK}/${colour}.png)")
  endif()
endforeach()
