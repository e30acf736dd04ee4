# Loads a level of the demo's wall pieces with "qvtool level", lists it and
# saves it, then loads, lists and saves the save: every piece is listed
# before and after with its blueprint and owner, and the second save is the
# same bytes as the first.
#   cmake -DQVTOOL=... -DDATA=<tiny data folder> -DFIXTURE=<walls level> -DWORK=... -P Walls_Level_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY ${DATA}/data.pmp DESTINATION ${WORK})
file(COPY ${DATA}/saved/Maps DESTINATION ${WORK}/saved)
file(COPY_FILE ${FIXTURE} ${WORK}/saved/Save_Games/walls.lvl)

function(load_and_save source target listing_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${source} --save ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${source}: status ${status}: ${output}${errors}")
  endif()
  set(${listing_variable} "${output}" PARENT_SCOPE)
endfunction()

load_and_save("Save_Games\\walls.lvl" one before)
load_and_save("Save_Games\\one.sav" two after)

set(pieces "200 Stockade" "201 Stockade" "202 Stockade Corner Out" "203 Stockade Foundation"
           "204 Stockade Cross Piece Foundation" "205 Unaligned Tower Stone" "206 Stockade Gatehouse")
foreach(piece IN LISTS pieces)
  string(REGEX REPLACE "^([0-9]+) (.*)$" "\\1 BUILDING \"\\2\" owner 10 " line "${piece}")
  foreach(listing before after)
    string(FIND "${${listing}}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${piece} is not listed ${listing} the save:\n${${listing}}")
    endif()
  endforeach()
endforeach()

set(saves ${WORK}/saved/Save_Games)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${saves}/one.sav ${saves}/two.sav RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "two.sav differs from one.sav")
endif()
