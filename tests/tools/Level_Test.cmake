# Loads the fixture level with "qvtool level" and saves it, then loads each
# save and saves it again: the second and third saves must be the same bytes
# as the first, so nothing is lost or changed by a load and save.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Level_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})

function(load_and_save source target)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${source} --save ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${source}: status ${status}: ${output}${errors}")
  endif()
endfunction()

load_and_save("Levels\\Fixture.lvl" one)
load_and_save("Save_Games\\one.sav" two)
load_and_save("Save_Games\\two.sav" three)

set(saves ${WORK}/saved/Save_Games)
foreach(later two three)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${saves}/one.sav ${saves}/${later}.sav
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${later}.sav differs from one.sav")
  endif()
endforeach()
