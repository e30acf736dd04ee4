# Runs the Tiny level headless for 25 ticks, lists what stands on each tile
# and saves: the queued move has started, and every character and prop is
# listed on the tile of its saved position and on no other. Loading that save and saving it again
# must give the same LEVEL block, and a third save the same bytes as the
# second. The hot key's finder on a player lists that player's Peasants.
#   cmake -DQVTOOL=... -DDATA=... -P Tiny_Level_Test.cmake

set(saves ${DATA}/saved/Save_Games)
file(REMOVE ${saves}/tiny1.sav ${saves}/tiny2.sav ${saves}/tiny3.sav)

function(run_level output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${DATA} ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

run_level(listing "Save_Games\\tiny.lvl" --ticks 25 --tiles --save tiny1)

# The idle-units hot key on a player finds that player's Peasants, and no
# other player's.
run_level(found "Save_Games\\tiny.lvl" --on 10 --finder "Hot Key - 'I'" --on 11 --finder "Hot Key - 'I'")
if(NOT found MATCHES "Hot Key - 'I': 101 102 103\nHot Key - 'I': 111 112 113\n")
  message(FATAL_ERROR "the hot key found, on players 10 and 11:\n${found}")
endif()

file(READ ${saves}/tiny1.sav saved)
if(NOT saved MATCHES "ORDER \"Command Move\" \n +PROCESS_STATE 1 \n")
  message(FATAL_ERROR "the queued move did not start in the ticks:\n${saved}")
endif()

# The playable tile of a saved coordinate: floor(v / 5) for v >= 0.
function(tile_of value result)
  if(NOT value MATCHES "^([0-9]+)(\\.[0-9]*)?$")
    message(FATAL_ERROR "coordinate ${value} is not a plain non-negative number")
  endif()
  math(EXPR tile "${CMAKE_MATCH_1} / 5")
  set(${result} ${tile} PARENT_SCOPE)
endfunction()

file(STRINGS ${saves}/tiny1.sav lines)
string(REPLACE "\n" ";" listed "${listing}")
set(object "")
set(checked 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^ *(CHARACTER|PROP) ([0-9]+) ")
    set(object ${CMAKE_MATCH_2})
  elseif(line MATCHES "^ *END_")
    set(object "")
  elseif(object AND line MATCHES "^ *POSITION ([^ ]+) [^ ]+ ([^ ]+)")
    tile_of(${CMAKE_MATCH_1} x)
    tile_of(${CMAKE_MATCH_2} z)
    set(found "")
    foreach(entry IN LISTS listed)
      if(entry MATCHES "^tile ([0-9]+) ([0-9]+):(.* ${object})( |$)")
        list(APPEND found "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
      endif()
    endforeach()
    if(NOT found STREQUAL "${x} ${z}")
      message(FATAL_ERROR "object ${object} at tile ${x} ${z} is listed on tiles: '${found}'\n${listing}")
    endif()
    math(EXPR checked "${checked} + 1")
    set(object "")
  endif()
endforeach()
# Six peasants and four trees.
if(NOT checked EQUAL 10)
  message(FATAL_ERROR "${checked} characters and props with positions in tiny1.sav, not 10")
endif()

run_level(ignored "Save_Games\\tiny1.sav" --save tiny2)
run_level(ignored "Save_Games\\tiny2.sav" --save tiny3)

function(level_block file result)
  file(READ ${file} text)
  string(FIND "${text}" "\nLEVEL " start)
  string(FIND "${text}" "\nEND_LEVEL " end)
  if(start LESS 0 OR end LESS start)
    message(FATAL_ERROR "${file} holds no LEVEL block")
  endif()
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${text}" ${start} ${length} block)
  set(${result} "${block}" PARENT_SCOPE)
endfunction()

level_block(${saves}/tiny1.sav first)
level_block(${saves}/tiny2.sav second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the LEVEL block of tiny2.sav differs from that of tiny1.sav")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${saves}/tiny2.sav ${saves}/tiny3.sav RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "tiny3.sav differs from tiny2.sav")
endif()
