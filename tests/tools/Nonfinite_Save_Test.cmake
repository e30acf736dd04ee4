# Plays the Tiny level under a game set whose start places a Peasant with an
# endless heading and sets amounts that are no finite numbers: each such
# line is named in a warning and changes nothing, an amount that grew past
# the largest float is left out of the save, and the save loads and saves
# again. A save holding such an amount loads, passing the line over.
#   cmake -DQVTOOL=... -DDATA=... -DFIXTURE=... -DLEVEL=... -DWORK=... -P Nonfinite_Save_Test.cmake

file(REMOVE_RECURSE ${WORK})
set(saves ${WORK}/saved/Save_Games)
file(MAKE_DIRECTORY ${saves} "${WORK}/saved/Quellvane Game Set")
file(COPY ${DATA}/data.pmp DESTINATION ${WORK})
file(COPY ${DATA}/saved/Maps DESTINATION ${WORK}/saved)
file(COPY ${FIXTURE} DESTINATION "${WORK}/saved/Quellvane Game Set")
file(READ ${LEVEL} level)
string(REPLACE "Demo.gsf" "Nonfinite.gsf" level "${level}")
string(REPLACE "\"Skirmish Level\"" "\"Nonfinite Level\"" level "${level}")
file(WRITE ${saves}/nonfinite.lvl "${level}")

function(play file save)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\${file}" --play 5 --save ${save} TIMEOUT 120
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output MATCHES "saved Save_Games\\\\${save}.sav")
    message(FATAL_ERROR "level ${file}: status ${status}: ${output}${errors}")
  endif()
  set(output "${output}${errors}" PARENT_SCOPE)
endfunction()

play(nonfinite.lvl first)
foreach(line "(10) : \tACTION TELEPORT[^\n]*: the place or heading is not a finite number and is not used"
             "(11) : \tACTION SET_ITEM \"Food\"[^\n]*: the amount is not a finite number and is not used"
             "(12) : \tACTION INCREASE_ITEM \"Wood\"[^\n]*: the amount is not a finite number and is not used"
             "item \"gold\" of network id 10 is not a finite number and is not saved")
  string(REGEX REPLACE "([()])" "\\\\\\1" pattern "${line}")
  if(NOT output MATCHES "Warning: [^\n]*${pattern}")
    message(FATAL_ERROR "no warning \"${line}\" in:\n${output}")
  endif()
endforeach()
file(READ ${saves}/first.sav saved)
if(saved MATCHES "[ \n](-?nan|-?inf)[ \n]" OR saved MATCHES "ITEM \"(food|wood|gold)\""
   OR NOT saved MATCHES "ITEM \"stone\" 3\\.39999995214e\\+038")
  message(FATAL_ERROR "first.sav holds an amount that is no finite number, or lost the largest finite one:\n${saved}")
endif()
play(first.sav again)

# A save written before holds such an amount: the line is passed over.
string(REPLACE "ITEM \"stone\" 3.39999995214e+038" "ITEM \"stone\" nan" old "${saved}")
file(WRITE ${saves}/old.sav "${old}")
play(old.sav reloaded)
if(NOT output MATCHES "Warning: [^\n]*ITEM \"stone\" nan ?: the amount is not a finite number and is passed over")
  message(FATAL_ERROR "the old save's amount was not named:\n${output}")
endif()
file(READ ${saves}/reloaded.sav reloaded)
if(reloaded MATCHES "nan")
  message(FATAL_ERROR "reloaded.sav holds the amount:\n${reloaded}")
endif()
