# Plays two of the demo's levels for 5 server ticks and saves: the game
# set's own reactions have counted each human player's units into
# "Population Count" and the room his dwellings give into "Total
# Population Count", which the top panel shows. Basic Economy: six
# Peasants and a Spearman, and the Manor's 20. Advanced Military: four
# Peasants, eight Spearmen and four Archers, and the Manor's 20 and the
# Barracks' 10. Then Basic Economy's save goes on with its Spearman down
# to 5 hit points: the Wolf he fights kills him and he counts himself out,
# and the Farm raised meanwhile from its foundation adds its 5. The demo
# data is copied so that the saves stay out of the build's data folder.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Population_Count_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)

function(expect_population level ticks save units room)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\${level}" --play ${ticks} --save ${save}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${level}: status ${status}: ${output}${errors}")
  endif()
  file(READ ${WORK}/saved/Save_Games/${save}.sav saved)
  if(NOT saved MATCHES "\n *PLAYER 11 [^\n]*\n(.*)\n *END_PLAYER 11 ")
    message(FATAL_ERROR "${save}.sav holds no player 11:\n${saved}")
  endif()
  set(player "${CMAKE_MATCH_1}")
  foreach(line "ITEM \"population count\" ${units}" "ITEM \"total population count\" ${room}")
    if(NOT player MATCHES "\n *${line}\\. *\n")
      message(FATAL_ERROR "${level}: player 11 does not hold ${line}:\n${player}")
    endif()
  endforeach()
endfunction()

expect_population("Basic Economy.lvl" 5 Economy 7 20)
expect_population("Advanced Military.lvl" 5 Military 16 30)

file(READ ${WORK}/saved/Save_Games/Economy.sav saved)
string(REPLACE "CHARACTER 120 \"Spearman\" \n" "CHARACTER 120 \"Spearman\" \nITEM \"hit points\" 5. \n" wounded
       "${saved}")
if(wounded STREQUAL saved)
  message(FATAL_ERROR "Economy.sav holds no Spearman 120:\n${saved}")
endif()
file(WRITE ${WORK}/saved/Save_Games/Wounded.sav "${wounded}")
expect_population("Wounded.sav" 40 Fallen 6 25)
