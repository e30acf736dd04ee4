# Names are looked up in the data pack and its cache by whole characters:
# a letter that shares its low byte with another ("ţ" U+0163 with "c", "ѣ"
# U+0463 with "c", "п" U+043F with "?") names no other file, nor does a "?"
# asked for. Each is "Cannot open", and nothing is cached under its name;
# the level's own name, in any letter case, still loads.
#   cmake -DQVTOOL=... -DPACK=.../data.pmp -DWORK=... -P Level_Lookup_Test.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data_used)
file(COPY ${PACK} DESTINATION ${WORK})

foreach(name "Basiţ Economy" "Basiѣ Economy" "Bпsic Economy" "B?sic Economy")
  execute_process(COMMAND ${QVTOOL} level --data ${WORK} "Save_Games\\${name}.lvl"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(FIND "${errors}" "level: Cannot open Save_Games\\${name}.lvl\n" found)
  if(status EQUAL 0 OR found EQUAL -1 OR EXISTS "${WORK}/data_used/Save_Games/${name}.lvl")
    message(FATAL_ERROR "Save_Games\\${name}.lvl was taken for another file: status ${status}: ${output}${errors}")
  endif()
endforeach()

execute_process(COMMAND ${QVTOOL} level --data ${WORK} "save_games\\BASIC economy.lvl"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Basic Economy does not load: status ${status}: ${errors}")
endif()
