# Saves named in any language through "qvtool level": the fixture level
# saved under a name of 255 bytes on disk, that save loaded and saved as
# "Café", that one as "我的游戏" and that one again, all the same bytes; a
# name a byte longer is refused. A file that does not open is named with its
# control characters escaped.
#   cmake -DQVTOOL=... -DFIXTURE=... -DWORK=... -P Level_Names_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FIXTURE}/data.pmp DESTINATION ${WORK})

function(run_level source target)
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} ${source} --save ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(status ${status} PARENT_SCOPE)
  set(errors "${output}${errors}" PARENT_SCOPE)
endfunction()

# 83 characters of three bytes and two of one: with ".sav", 255 bytes.
string(REPEAT "游" 83 longest)
string(APPEND longest "ab")
set(saves ${WORK}/saved/Save_Games)
# Each save is loaded to write the next: every one is the same bytes.
set(source "Levels\\Fixture.lvl")
foreach(name "${longest}" "Café" "我的游戏" again)
  run_level("${source}" "${name}")
  if(NOT status EQUAL 0 OR NOT EXISTS "${saves}/${name}.sav")
    message(FATAL_ERROR "${source} saved as ${name}: status ${status}: ${errors}")
  endif()
  set(source "Save_Games\\${name}.sav")
endforeach()
foreach(name "Café" "我的游戏" again)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${saves}/${longest}.sav" "${saves}/${name}.sav"
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name}.sav differs from the first save")
  endif()
endforeach()

run_level("Levels\\Fixture.lvl" "${longest}c")
if(status EQUAL 0 OR NOT errors MATCHES "level: could not write Save_Games")
  message(FATAL_ERROR "a name of 256 bytes was not refused: status ${status}: ${errors}")
endif()

# An escape and a C1 control (U+009B, the bytes C2 9B) in the name.
string(ASCII 27 escape)
string(ASCII 194 155 c1)
run_level("Save_Games\\No${escape}[2J${c1}.sav" again)
string(FIND "${errors}" "level: Cannot open Save_Games\\No\\x1B[2J\\x9B.sav\n" found)
string(FIND "${errors}" "${escape}" rawEscape)
string(FIND "${errors}" "${c1}" rawC1)
if(status EQUAL 0 OR found EQUAL -1 OR NOT rawEscape EQUAL -1 OR NOT rawC1 EQUAL -1)
  message(FATAL_ERROR "the name that does not open is not escaped: status ${status}: ${errors}")
endif()
