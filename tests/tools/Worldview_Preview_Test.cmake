# Runs "qvtool worldview --level" headless with the local player's
# placement previews: a building stamped down tiles its footprint green
# where it may stand and red where it may not, a dragged wall lists its
# pieces each with its colour, the previews change the picture, and a
# building the game set lacks fails naming it.
#   cmake -DQVTOOL=... -DWORK=... -P Worldview_Preview_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(level "Save_Games\\Basic Economy.lvl")
set(view --reveal --camera 35,60,20 --look 40,0,70)

function(worldview png out)
  execute_process(COMMAND ${QVTOOL} worldview --size 320x240 --png ${png} --level ${level} ${view} ${ARGN}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/${png})
    message(FATAL_ERROR "worldview ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect_count output pattern count)
  string(REGEX MATCHALL "${pattern}" found "${output}")
  list(LENGTH found n)
  if(NOT n EQUAL ${count})
    message(FATAL_ERROR "${n} lines matched \"${pattern}\", not ${count}: ${output}")
  endif()
endfunction()

# A farm of 3 by 3 tiles on open grass, and a wall of six cells along x.
worldview(open.png output --stamp Farm 30,30 --wall 20,80 45,80)
expect_count("${output}" "stamp \"Farm\" 32.5 32.5 placeable\n" 1)
expect_count("${output}" "stamp tile [0-9]+ [0-9]+ green\n" 9)
expect_count("${output}" "wall 4 16 to 9 16 style 0 pieces 6 placeable 6 send yes\n" 1)
expect_count("${output}" "wall piece [4-9] 16 \"Stockade Foundation\" heading 0 green\n" 6)

# The same farm over the Manor: refused with the player's text, every tile red.
worldview(refused.png output --stamp Farm 60,60)
expect_count("${output}" "stamp \"Farm\" 62.5 62.5 refused \"[^\"]+\"\n" 1)
expect_count("${output}" "stamp tile [0-9]+ [0-9]+ red\n" 9)

# A building site has neither footprint nor placement test: its model only.
worldview(site.png output --stamp "Granary Site" 30,30)
expect_count("${output}" "stamp marker \"Granary Site\" 32.5 32.5 (shown|no model)\n" 1)

# The local player's overlay: its symbol and its groups' symbols.
worldview(overlay.png output --schematics)
expect_count("${output}" "schematics groups [1-9][0-9]* objects [0-9]+\n" 1)
# The game set keeps its aliases on the server: no object has associations.
expect_count("${output}" "associations 0\n" 1)

worldview(plain.png output)
file(SHA256 ${WORK}/refused.png refused_hash)
file(SHA256 ${WORK}/plain.png plain_hash)
if(refused_hash STREQUAL plain_hash)
  message(FATAL_ERROR "the previews changed nothing in the picture")
endif()

execute_process(COMMAND ${QVTOOL} worldview --level ${level} --stamp Nowhere 30,30 --png missing.png
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "Nowhere")
  message(FATAL_ERROR "an unknown building: status ${status}: ${output}${errors}")
endif()
execute_process(COMMAND ${QVTOOL} worldview --map Meadowmere --wall 20,80 45,80 --png map.png
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "--wall need --level")
  message(FATAL_ERROR "a wall without a level: status ${status}: ${output}${errors}")
endif()
