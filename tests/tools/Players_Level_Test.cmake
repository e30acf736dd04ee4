# Loads the three-player fixture level (diplomacy, a terrain zone, a
# 26-member alias, an out-of-range colour index) with "qvtool level" and
# saves it: the save must be the golden text byte for byte, and loading the
# save and saving it again must give the same bytes.
#   cmake -DQVTOOL=... -DDATA=<tiny data folder> -DFIXTURE=<fixture level> -DGOLDEN=<golden save> -DWORK=... -P Players_Level_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saved/Save_Games)
file(COPY ${DATA}/data.pmp DESTINATION ${WORK})
file(COPY ${DATA}/saved/Maps DESTINATION ${WORK}/saved)
file(COPY_FILE ${FIXTURE} ${WORK}/saved/Save_Games/players.lvl)

function(load_and_save source target)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${source} --save ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${source}: status ${status}: ${output}${errors}")
  endif()
endfunction()

load_and_save("Save_Games\\players.lvl" one)
load_and_save("Save_Games\\one.sav" two)

set(saves ${WORK}/saved/Save_Games)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GOLDEN} ${saves}/one.sav RESULT_VARIABLE different)
if(different)
  file(READ ${saves}/one.sav saved)
  message(FATAL_ERROR "one.sav differs from the golden save ${GOLDEN}:\n${saved}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${saves}/one.sav ${saves}/two.sav RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "two.sav differs from one.sav")
endif()
