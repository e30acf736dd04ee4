# What a save records of the game's state comes back when it is loaded and
# survives the next save, on the demo's tutorial level played by one
# machine:
# - a Peasant saved hidden and unselectable is hidden and unselectable on
#   the client after the load, and the next save says so again;
# - a body the save lists among the dead stays dead: it works none of its
#   saved orders, and nobody dies by its hand.
# The demo data is copied so that the saves stay out of the build's data.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Reloaded_Save_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PACK} ${WORK}/data.pmp)
set(saves ${WORK}/saved/Save_Games)

function(play output_variable)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${ARGN} WORKING_DIRECTORY ${WORK} TIMEOUT 240
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "level ${ARGN}: status ${status}: ${output}${errors}")
  endif()
  set(${output_variable} "${output}${errors}" PARENT_SCOPE)
endfunction()

# The block of one object in a save, from its opening line to its END line.
function(object_block text id output_variable)
  if(NOT text MATCHES "\n[ \t]*CHARACTER ${id} [^\n]*\n(.*)\n[ \t]*END_CHARACTER ${id}")
    message(FATAL_ERROR "no block of ${id} in:\n${text}")
  endif()
  set(${output_variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The switches.
play(started "Save_Games\\Basic Economy.lvl" --play 2 --save A)
file(READ ${saves}/A.sav saved)
string(REGEX REPLACE "(\n[ \t]*CHARACTER 101 \"Peasant\"[^\n]*\n)" "\\1SELECTABLE 0\nRENDERABLE 0\n" switched
       "${saved}")
if(switched STREQUAL saved)
  message(FATAL_ERROR "A.sav has no Peasant 101:\n${saved}")
endif()
file(WRITE ${saves}/S.sav "${switched}")
play(loaded "Save_Games\\S.sav" --play 3 --save B --client)
foreach(line "client switch 101 renderable 0" "client switch 101 selectable 0")
  if(NOT loaded MATCHES "\n${line}\n")
    message(FATAL_ERROR "the client does not show '${line}':\n${loaded}")
  endif()
endforeach()
if(loaded MATCHES "client switch 101 targetable")
  message(FATAL_ERROR "the client changed what the save left alone:\n${loaded}")
endif()
file(READ ${saves}/B.sav again)
object_block("${again}" 101 peasant)
foreach(line "RENDERABLE 0" "SELECTABLE 0")
  if(NOT peasant MATCHES "\n[ \t]*${line}[ \t]*(\n|$)")
    message(FATAL_ERROR "B.sav's Peasant lost '${line}':\n${peasant}")
  endif()
endforeach()

# The dead. By tick 50 a Wolf has died and lies in the corpse list with
# its attack order saved; without the reload the Spearman it fought lives
# on for minutes.
play(first "Save_Games\\Basic Economy.lvl" --play 50 --save C1)
file(READ ${saves}/C1.sav dead)
if(NOT dead MATCHES "\n[ \t]*CORPSE_LIST 1 ")
  message(FATAL_ERROR "C1.sav lists no body:\n${dead}")
endif()
play(reloaded "Save_Games\\C1.sav" --play 5 --events)
if(reloaded MATCHES "event [^\n]* \"(Die|On Termination)\"")
  message(FATAL_ERROR "a body from the corpse list fought on after the load:\n${reloaded}")
endif()
